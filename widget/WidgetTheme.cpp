/*
 * Turns colour texts into colours and holds the two palettes. A text is stripped of number signs,
 * checked for length, read as a hexadecimal number and split into red, green and blue; failing any
 * step yields the accent colour, so callers get a usable colour for any text.
 */
#include "widget/WidgetTheme.h"

#include "platform/foundation/GraphemeClusters.h"

#include <optional>

namespace orvo::widget {
namespace {

// Base 16 with an optional leading sign; nothing else (no "0x", no blanks).
std::optional<long long> signedHex(const QString& text) {
    qsizetype index = 0;
    bool negative = false;
    if (index < text.size() && (text.at(index) == u'+' || text.at(index) == u'-')) {
        negative = text.at(index) == u'-';
        ++index;
    }
    // An empty text or a lone sign has no digits and is no number.
    if (index == text.size())
        return std::nullopt;
    long long value = 0;
    for (; index < text.size(); ++index) {
        const char16_t unit = text.at(index).unicode();
        int number = -1;
        if (unit >= u'0' && unit <= u'9')
            number = unit - u'0';
        else if (unit >= u'a' && unit <= u'f')
            number = unit - u'a' + 10;
        else if (unit >= u'A' && unit <= u'F')
            number = unit - u'A' + 10;
        if (number < 0)
            return std::nullopt;
        // There is no overflow check: the length must be limited beforehand, as color does with
        // its six characters.
        value = value * 16 + number;
    }
    return negative ? -value : value;
}

} // namespace

// "#3499FF" becomes "3499FF", then 0x34, 0x99 and 0xFF, which is QColor(52, 153, 255).
QColor WidgetTheme::color(const QString& hex) {
    qsizetype first = 0;
    qsizetype last = hex.size();
    while (first < last && hex.at(first) == u'#')
        ++first;
    while (last > first && hex.at(last - 1) == u'#')
        --last;
    const QString digits = hex.mid(first, last - first);
    // Six are required both as visible characters and as UTF-16 units. Short forms such as "#FFF"
    // and forms with opacity therefore give the accent.
    if (platform::graphemeClusters(digits).size() != 6 || digits.size() != 6)
        return accent();
    const std::optional<long long> value = signedHex(digits);
    if (!value)
        return accent();
    // The low 24 bits of the two's complement: "-00001" is white.
    const auto bits = static_cast<unsigned long long>(*value) & 0xFFFFFFULL;
    // Red is in the top eight of the 24 bits, green in the middle and blue at the bottom.
    return QColor(static_cast<int>((bits >> 16) & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>(bits & 0xFF));
}

// The values follow the order of the struct's fields: background, primary, secondary, red, orange,
// divider; white keeps its default. Background and divider carry an alpha below 255 and let what
// lies behind show through. Any scheme other than dark gets the light palette.
WidgetColors WidgetColors::forScheme(kit::OrvoColorScheme scheme) {
    if (scheme == kit::OrvoColorScheme::dark) {
        return {QColor(0x1E, 0x1E, 0x1E, 235), QColor(0xF2, 0xF2, 0xF2),
                QColor(0x9A, 0x9A, 0xA0),      QColor(0xFF, 0x45, 0x3A),
                QColor(0xFF, 0x9F, 0x0A),      QColor(0xFF, 0xFF, 0xFF, 40)};
    }
    return {QColor(0xF6, 0xF6, 0xF6, 240), QColor(0x1D, 0x1D, 0x1F), QColor(0x6E, 0x6E, 0x73),
            QColor(0xFF, 0x3B, 0x30),      QColor(0xFF, 0x95, 0x00), QColor(0, 0, 0, 30)};
}

} // namespace orvo::widget
