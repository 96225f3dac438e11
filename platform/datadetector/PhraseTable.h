#pragma once

#include "platform/datadetector/DateToken.h"
#include "platform/datadetector/WordRole.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::platform::datadetector {

struct PhraseMatch {
    int value = 0;
    std::size_t end = 0; // the index of the token after the phrase
};

// The words and phrases of one language by role, compared token by token after folding, so
// that a phrase is found only on token boundaries and with any blanks between its words.
class PhraseTable {
public:
    // The phrase is cut into tokens as a text is. A phrase ending in "." ("seg.") is found
    // without the dot too. With `accentsMatter` its words must carry their accents.
    void add(const QString& phrase, WordRole role, int value, bool accentsMatter = false);

    // The roles (bit 1 << role) of the phrases that may start at the token: a cheap test that
    // spares most look-ups.
    std::uint32_t rolesStartingAt(const DateToken& token) const;

    // The longest phrase of the role that starts at token `at`.
    std::optional<PhraseMatch> longestAt(const DateTokens& tokens, std::size_t at,
                                         WordRole role) const;
    // Whether a phrase of the role ends just before token `end`, blanks aside.
    bool endsBefore(const DateTokens& tokens, std::size_t end, WordRole role) const;

private:
    struct Entry {
        std::vector<QString> keys;
        int value;
        bool accentsMatter;

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    using Index = QHash<QString, std::vector<Entry>>;
    void addKeys(std::vector<QString> keys, WordRole role, int value, bool accentsMatter);

    // Per role, so that a look-up meets only the phrases of the role it asks for.
    std::array<Index, kWordRoleCount> byFirstKey_;
    std::array<Index, kWordRoleCount> byLastKey_;
    QHash<QString, std::uint32_t> rolesByFirstKey_;
};

// The first token at or after `index` that is not a blank on the same line.
std::size_t skipBlanks(const DateTokens& tokens, std::size_t index);

} // namespace orvo::platform::datadetector
