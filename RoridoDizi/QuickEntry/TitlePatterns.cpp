#include "RoridoDizi/QuickEntry/TitlePatterns.h"

#include <QtGlobal>

#include <limits>

namespace orvo::core {

platform::Regex titlePattern(const QString& pattern, platform::RegexOptions options,
                             const char* sourceFile) {
    auto compiled = platform::Regex::compiled(pattern, options, TitleTextLimits::regexLimits());
    if (!compiled)
        qFatal("%s: fixed pattern does not compile: %s", sourceFile, qUtf8Printable(pattern));
    return *std::move(compiled);
}

std::optional<std::int64_t> decimalInteger(QStringView text) {
    qsizetype index = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        index = 1;
    }
    if (index >= text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range reaches one further than the positive.
    std::int64_t value = 0;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        const std::int64_t digit = unit - u'0';
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<std::int64_t> groupInteger(const platform::RegexMatch& match, const QString& text,
                                         int group) {
    const auto captured = match.captured(text, group);
    if (!captured || captured->isEmpty())
        return std::nullopt;
    return decimalInteger(*captured);
}

QString groupTextOrEmpty(const platform::RegexMatch& match, const QString& text, int group) {
    return match.captured(text, group).value_or(QString());
}

} // namespace orvo::core
