/*
 * Converts calendar colours between their forms: hex text to sRGB components and back, and named
 * colours to their raw names or to light and dark values. Two parallel tables, indexed by the
 * numeric value of Named, hold the names and the values, so the enum and both tables must keep one
 * order. A colour holds either components or a name, and the members first ask the variant which
 * it is.
 */
#include "RoridoDizi/Calendars/CalendarColor.h"

#include "platform/foundation/CharacterSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvo::core {
namespace {

// Blanks as a colour field may carry them: spaces and tabs, never line breaks.
bool isHorizontalSpace(QChar c) {
    return platform::CharacterSet::whitespaces().contains(c.unicode());
}

QString trimmedHorizontally(const QString& text) {
    // Trimmed by hand because QString::trimmed would also remove line breaks, which have to make
    // the text invalid. Text of blanks alone ends with both positions equal and gives an empty
    // string.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isHorizontalSpace(text.at(first)))
        ++first;
    while (last > first && isHorizontalSpace(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

// Accepts ASCII digits only and returns -1 for anything else, including digits of other scripts.
int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// An unsigned number in base 16, with the one leading sign that integer reading allows; a
// minus sign only in front of zero.
std::optional<std::uint32_t> unsignedHex(const QString& text) {
    qsizetype position = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.at(0) == u'+' || text.at(0) == u'-')) {
        negative = text.at(0) == u'-';
        position = 1;
    }
    // Empty text and a sign on its own are not numbers.
    if (position >= text.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; position < text.size(); ++position) {
        const int digit = hexDigitValue(text.at(position));
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit sum cannot overflow. Leading zeros do no harm.
        if (value > 0xFFFFFFFFULL)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

int byteOf(double component) {
    // NaN would pass through the clamp, and converting it to int is undefined. Infinities also
    // give 0, not 255.
    if (!std::isfinite(component))
        return 0;
    // Clamped before the cast so that the value fits. For example, 0.5 gives 127.5, which rounds
    // to 128, and 1.2 gives 306, which becomes 255.
    return static_cast<int>(std::clamp(std::round(component * 255.0), 0.0, 255.0));
}

// Indexed by Named, so a new case needs its entry at the same position here, in kNamedValues and
// in allNamed. The assertions compare sizes only; a wrong order would still compile.
const char* const kNamedRawValues[] = {
    "controlAccent", "systemBlue", "systemBrown",  "systemGray", "systemGreen",
    "systemOrange",  "systemPink", "systemPurple", "systemRed",  "systemTeal",
    "systemYellow",  "black",      "blue",         "clear",      "cyan",
    "green",         "purple",     "red",          "white",      "yellow",
};
static_assert(std::size(kNamedRawValues) == 20);

// Named colours as 0xRRGGBB in sRGB, light and dark, in the order of the cases. The system
// colours differ between the two looks; the plain colours do not.
struct NamedValue {
    std::uint32_t light;
    std::uint32_t dark;
    // Differs from 1 only for clear, which is black at alpha 0.
    double alpha = 1.0;
};
constexpr NamedValue kNamedValues[] = {
    {0x007AFF, 0x0A84FF},      // controlAccent: the default blue accent
    {0x007AFF, 0x0A84FF},      // systemBlue
    {0xA2845E, 0xAC8E68},      // systemBrown
    {0x8E8E93, 0x98989D},      // systemGray
    {0x34C759, 0x30D158},      // systemGreen
    {0xFF9500, 0xFF9F0A},      // systemOrange
    {0xFF2D55, 0xFF375F},      // systemPink
    {0xAF52DE, 0xBF5AF2},      // systemPurple
    {0xFF3B30, 0xFF453A},      // systemRed
    {0x30B0C7, 0x40C8E0},      // systemTeal
    {0xFFCC00, 0xFFD60A},      // systemYellow
    {0x000000, 0x000000},      // black
    {0x0000FF, 0x0000FF},      // blue
    {0x000000, 0x000000, 0.0}, // clear
    {0x00FFFF, 0x00FFFF},      // cyan
    {0x00FF00, 0x00FF00},      // green
    {0x800080, 0x800080},      // purple
    {0xFF0000, 0xFF0000},      // red
    {0xFFFFFF, 0xFFFFFF},      // white
    {0xFFFF00, 0xFFFF00},      // yellow
};
static_assert(std::size(kNamedValues) == std::size(kNamedRawValues));

CalendarColor::Srgb srgbOf(std::uint32_t rgb, double alpha) {
    // 0x3499FF splits into 52, 153 and 255, giving 52/255, 0.6 and 1.0, the components of
    // CalendarColor::fallback.
    return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0, static_cast<double>((rgb >> 8) & 0xFF) / 255.0,
            static_cast<double>(rgb & 0xFF) / 255.0, alpha};
}

} // namespace

CalendarColor::Srgb CalendarColor::namedValue(Named name, Appearance appearance) {
    const NamedValue& value = kNamedValues[static_cast<std::size_t>(name)];
    return srgbOf(appearance == Appearance::dark ? value.dark : value.light, value.alpha);
}

CalendarColor::Srgb CalendarColor::resolved(Appearance appearance) const {
    // Explicit components are the same in both appearances; only a name depends on the argument.
    if (const auto* components = std::get_if<Srgb>(&value_))
        return *components;
    return namedValue(std::get<Named>(value_), appearance);
}

QString CalendarColor::rawValue(Named named) {
    return QString::fromLatin1(kNamedRawValues[static_cast<std::size_t>(named)]);
}

std::optional<CalendarColor::Named> CalendarColor::namedFromRaw(const QString& rawValue) {
    // Searches the table that rawValue reads, so the two stay inverse to each other.
    for (Named named : allNamed) {
        if (rawValue == QLatin1String(kNamedRawValues[static_cast<std::size_t>(named)]))
            return named;
    }
    return std::nullopt;
}

std::optional<CalendarColor> CalendarColor::fromHex(const QString& text) {
    QString digits = trimmedHorizontally(text);
    // Only one mark is removed, and blanks after it are kept, so "##3499F" and "# 3499F" still
    // have six characters but fail as digits.
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    // Short forms with three digits and forms with an alpha part are refused here.
    if (digits.size() != 6)
        return std::nullopt;
    const auto value = unsignedHex(digits);
    if (!value)
        return std::nullopt;
    return CalendarColor(srgbOf(*value, 1.0));
}

std::optional<QString> CalendarColor::hex() const {
    const auto components = srgbComponents();
    if (!components)
        return std::nullopt;
    return hex(components->red, components->green, components->blue);
}

QString CalendarColor::hex(double redPart, double greenPart, double bluePart) {
    // Two places padded with zeros keep the length fixed: 5 becomes "05". The digits come out in
    // lower case, hence the final toUpper.
    return QStringLiteral("#%1%2%3")
        .arg(byteOf(redPart), 2, 16, QLatin1Char('0'))
        .arg(byteOf(greenPart), 2, 16, QLatin1Char('0'))
        .arg(byteOf(bluePart), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<CalendarColor::Srgb> CalendarColor::srgbComponents() const {
    if (const auto* components = std::get_if<Srgb>(&value_))
        return *components;
    return std::nullopt;
}

std::optional<CalendarColor::Named> CalendarColor::namedColor() const {
    if (const auto* name = std::get_if<Named>(&value_))
        return *name;
    return std::nullopt;
}

std::size_t CalendarColor::hashValue() const {
    Hasher hasher;
    // The leading 0 or 1 tells the two kinds apart, in line with equality, which never matches an
    // sRGB colour with a named one. A name is hashed by its raw text, not by its position in the
    // enum.
    if (const auto* components = std::get_if<Srgb>(&value_)) {
        hasher.combine(0)
            .combine(components->red)
            .combine(components->green)
            .combine(components->blue)
            .combine(components->alpha);
    } else {
        hasher.combine(1).combine(rawValue(std::get<Named>(value_)));
    }
    return hasher.finalize();
}

} // namespace orvo::core
