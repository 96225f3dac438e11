#pragma once

#include <QString>

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class UnicodeSet;
U_NAMESPACE_END

namespace orvo::platform {

// A set of Unicode code points. Cheap to copy: copies share one frozen ICU set, which any
// thread may read.
class CharacterSet {
public:
    // General category Zs and the tab: the blanks within a line.
    static const CharacterSet& whitespaces();
    // U+000A–U+000D, U+0085, U+2028 and U+2029.
    static const CharacterSet& newlines();
    static const CharacterSet& whitespacesAndNewlines();

    // Every code point of the text.
    static CharacterSet fromCharacters(const QString& characters);

    bool contains(char32_t codePoint) const;

    const icu::UnicodeSet& icu() const { return *set_; }

private:
    explicit CharacterSet(std::shared_ptr<const icu::UnicodeSet> set) : set_(std::move(set)) {}
    static CharacterSet fromIcuPattern(const char16_t* pattern);

    std::shared_ptr<const icu::UnicodeSet> set_;
};

// Walks a UTF-16 text by code point. An unpaired surrogate stands for itself, so every code
// unit belongs to exactly one step.
struct CodePointStep {
    char32_t codePoint;
    qsizetype length; // 1 or 2 code units
};
CodePointStep codePointAt(QStringView text, qsizetype index);
// The step that ends just before `end`.
CodePointStep codePointBefore(QStringView text, qsizetype end);

} // namespace orvo::platform
