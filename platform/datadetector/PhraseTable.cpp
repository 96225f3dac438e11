/*
 * Files each phrase as a list of token keys under its first and its last word, separately for
 * every role, and matches those lists against a tokenized text. add cuts a phrase up and addKeys
 * stores it; rolesStartingAt is the quick filter, longestAt reads forwards from a token and
 * endsBefore reads backwards from one. Storing and matching both pick the compared text through
 * comparedText, so the two sides agree on accents.
 */
#include "platform/datadetector/PhraseTable.h"

#include <algorithm>

namespace orvo::platform::datadetector {
namespace {

// Accents count only for word tokens; other tokens are compared by the folded key even when
// accents matter. The result refers into the token, which must outlive it.
const QString& comparedText(const DateToken& token, bool accentsMatter) {
    return accentsMatter && token.isWord() ? token.lowered : token.key;
}

bool isInlineBlank(const DateToken& token) {
    return token.isSpace() && !token.breaksLine;
}

} // namespace

std::size_t skipBlanks(const DateTokens& tokens, std::size_t index) {
    while (index < tokens.size() && isInlineBlank(tokens[index]))
        ++index;
    return index;
}

void PhraseTable::add(const QString& phrase, WordRole role, int value, bool accentsMatter) {
    std::vector<QString> keys;
    for (const DateToken& token : tokenizeForDates(phrase)) {
        if (!token.isSpace())
            keys.push_back(comparedText(token, accentsMatter));
    }
    // A phrase of blanks alone is dropped here, because addKeys calls front() and back() on the
    // keys.
    if (keys.empty())
        return;
    // "seg." gives the keys "seg" and ".", so "seg" alone is filed as well. A phrase that is
    // nothing but "." is kept whole, since cutting it would leave no keys.
    if (keys.size() > 1 && keys.back() == u".") {
        std::vector<QString> withoutDot(keys.begin(), keys.end() - 1);
        addKeys(std::move(withoutDot), role, value, accentsMatter);
    }
    addKeys(std::move(keys), role, value, accentsMatter);
}

void PhraseTable::addKeys(std::vector<QString> keys, WordRole role, int value, bool accentsMatter) {
    const auto slot = static_cast<std::size_t>(role);
    Entry entry{std::move(keys), value, accentsMatter};
    auto& entries = byFirstKey_[slot][entry.keys.front()];
    // A repeated entry returns before either index or the role mask is touched, which keeps the
    // three in step.
    if (std::find(entries.begin(), entries.end(), entry) != entries.end())
        return;
    // The entry is copied here and moved only in the last step, since its keys are still read in
    // between.
    byLastKey_[slot][entry.keys.back()].push_back(entry);
    rolesByFirstKey_[entry.keys.front()] |= roleBit(role);
    entries.push_back(std::move(entry));
}

std::uint32_t PhraseTable::rolesStartingAt(const DateToken& token) const {
    if (token.isSpace())
        return 0;
    std::uint32_t roles = rolesByFirstKey_.value(token.key);
    // Entries that need their accents are filed under the accented spelling, so both spellings are
    // asked. The mask speaks of first words only; longestAt must still confirm the rest.
    if (!token.lowered.isEmpty() && token.lowered != token.key)
        roles |= rolesByFirstKey_.value(token.lowered);
    return roles;
}

std::optional<PhraseMatch> PhraseTable::longestAt(const DateTokens& tokens, std::size_t at,
                                                  WordRole role) const {
    if (at >= tokens.size() || tokens[at].isSpace())
        return std::nullopt;
    const Index& index = byFirstKey_[static_cast<std::size_t>(role)];
    std::optional<PhraseMatch> best;
    // Entries whose accents matter are filed under their accented first word.
    const DateToken& first = tokens[at];
    for (const QString* key : {&first.key, &first.lowered}) {
        if (key == &first.lowered && (key->isEmpty() || *key == first.key))
            break;
        const auto found = index.constFind(*key);
        if (found == index.constEnd())
            continue;
        for (const Entry& entry : *found) {
            std::size_t position = at;
            bool matched = true;
            for (std::size_t k = 0; k < entry.keys.size(); ++k) {
                if (k > 0)
                    position = skipBlanks(tokens, position);
                // After skipBlanks, a space can only be a line break, so a phrase does not
                // continue on the next line.
                if (position >= tokens.size() || tokens[position].isSpace() ||
                    comparedText(tokens[position], entry.accentsMatter) != entry.keys[k]) {
                    matched = false;
                    break;
                }
                ++position;
            }
            // A longer match replaces a shorter one; of two equally long, the one found first
            // stays. The end lies right after the last word, with no trailing blank taken in.
            if (matched && (!best || position > best->end))
                best = PhraseMatch{entry.value, position};
        }
    }
    return best;
}

bool PhraseTable::endsBefore(const DateTokens& tokens, std::size_t end, WordRole role) const {
    std::size_t last = std::min(end, tokens.size());
    while (last > 0 && isInlineBlank(tokens[last - 1]))
        --last;
    if (last == 0 || tokens[last - 1].isSpace())
        return false;
    const Index& index = byLastKey_[static_cast<std::size_t>(role)];
    const DateToken& lastToken = tokens[last - 1];
    for (const QString* key : {&lastToken.key, &lastToken.lowered}) {
        const auto found = index.constFind(*key);
        if (found == index.constEnd())
            continue;
        for (const Entry& entry : *found) {
            std::size_t position = last;
            bool matched = true;
            // Counts down from the last key to the first; the test precedes the decrement, so the
            // unsigned index ends cleanly at 0.
            for (std::size_t k = entry.keys.size(); k-- > 0;) {
                if (k + 1 < entry.keys.size()) {
                    while (position > 0 && isInlineBlank(tokens[position - 1]))
                        --position;
                }
                if (position == 0 || tokens[position - 1].isSpace() ||
                    comparedText(tokens[position - 1], entry.accentsMatter) != entry.keys[k]) {
                    matched = false;
                    break;
                }
                --position;
            }
            // position is now the phrase's first token. It must begin a word, or the phrase would
            // be found in the tail of a longer one.
            if (matched && (position == 0 || tokens[position].beginsWord))
                return true;
        }
    }
    return false;
}

} // namespace orvo::platform::datadetector
