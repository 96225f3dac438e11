#include "RoridoDizi/Snapshot/CodePointOrder.h"

#include <QStringView>

#include <algorithm>

namespace orvo::core {
namespace {

// UTF-16 code-unit order equals code-point order except that surrogates (U+D800…U+DFFF) sort
// before U+E000…U+FFFF although they stand for code points above U+FFFF: lift them above.
char32_t orderKey(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return static_cast<char32_t>(unit) + 0x2000;
    if (unit >= 0xE000)
        return static_cast<char32_t>(unit) - 0x800;
    return unit;
}

int compareUnits(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype index = 0; index < common; ++index) {
        const char32_t left = orderKey(a[index].unicode());
        const char32_t right = orderKey(b[index].unicode());
        if (left != right)
            return left < right ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

int compareByCodePoints(const QString& a, const QString& b) {
    if (a == b)
        return 0;
    return compareUnits(a.normalized(QString::NormalizationForm_C),
                        b.normalized(QString::NormalizationForm_C));
}

} // namespace orvo::core
