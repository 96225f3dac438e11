#pragma once

#include <QString>

#include <vector>

namespace orvo::platform::datadetector {

// One piece of a text as the date detector reads it. Words and numbers come from ICU's word
// breaks; a word break that starts with a digit ("3pm", "15h30", "16.12.2026") is cut further
// into its runs of digits, letters and single symbols, so that its parts can be read apart
// while the phrase around them still has to start and end on a word break.
struct DateToken {
    enum class Kind { word, number, space, symbol };

    Kind kind = Kind::symbol;
    qsizetype start = 0; // UTF-16 units into the text
    qsizetype end = 0;
    QString text;    // as typed
    QString key;     // words: case and accents folded; numbers: ASCII digits; symbols: as typed
    QString lowered; // words: case folded, accents kept, for the few words whose accent matters
    bool beginsWord = true;  // the piece starts an ICU word break
    bool endsWord = true;    // the piece ends an ICU word break
    bool breaksLine = false; // a space that holds a line break: no phrase runs across it

    bool isWord() const { return kind == Kind::word; }
    bool isNumber() const { return kind == Kind::number; }
    bool isSpace() const { return kind == Kind::space; }
    bool isSymbol(char16_t symbol) const {
        return kind == Kind::symbol && key.size() == 1 && key.front() == QChar(symbol);
    }
};

using DateTokens = std::vector<DateToken>;

// The text cut into tokens, in order; none when ICU cannot break it into words.
DateTokens tokenizeForDates(const QString& text);

// The word as the detector compares it: case folded and, unless `keepAccents`, without the
// non-spacing marks of its canonical decomposition ("Zítra" and "zitra" both give "zitra").
QString foldForDates(const QString& word, bool keepAccents = false);

} // namespace orvo::platform::datadetector
