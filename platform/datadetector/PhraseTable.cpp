#include "platform/datadetector/PhraseTable.h"

#include <algorithm>

namespace orvo::platform::datadetector {
namespace {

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
    if (keys.empty())
        return;
    if (keys.size() > 1 && keys.back() == u".") {
        std::vector<QString> withoutDot(keys.begin(), keys.end() - 1);
        addKeys(std::move(withoutDot), role, value, accentsMatter);
    }
    addKeys(std::move(keys), role, value, accentsMatter);
}

void PhraseTable::addKeys(std::vector<QString> keys, WordRole role, int value, bool accentsMatter) {
    auto& entries = byFirstKey_[keys.front()];
    const bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.keys == keys && entry.role == role && entry.value == value &&
               entry.accentsMatter == accentsMatter;
    });
    if (known)
        return;
    Entry entry{std::move(keys), role, value, accentsMatter};
    byLastKey_[entry.keys.back()].push_back(entry);
    entries.push_back(std::move(entry));
}

std::optional<PhraseMatch> PhraseTable::longestAt(const DateTokens& tokens, std::size_t at,
                                                  WordRole role) const {
    if (at >= tokens.size() || tokens[at].isSpace())
        return std::nullopt;
    std::optional<PhraseMatch> best;
    // Keys are folded, so the lowered form of an accented word names its bucket only when
    // folding left it unchanged; both buckets are looked at.
    const QString* buckets[] = {&tokens[at].key, &tokens[at].lowered};
    for (std::size_t b = 0; b < 2; ++b) {
        if (b == 1 && (buckets[1]->isEmpty() || *buckets[1] == *buckets[0]))
            break;
        const auto found = byFirstKey_.constFind(*buckets[b]);
        if (found == byFirstKey_.constEnd())
            continue;
        for (const Entry& entry : *found) {
            if (entry.role != role)
                continue;
            std::size_t index = at;
            bool matched = true;
            for (std::size_t k = 0; k < entry.keys.size(); ++k) {
                if (k > 0)
                    index = skipBlanks(tokens, index);
                if (index >= tokens.size() || tokens[index].isSpace() ||
                    comparedText(tokens[index], entry.accentsMatter) != entry.keys[k]) {
                    matched = false;
                    break;
                }
                ++index;
            }
            if (matched && (!best || index > best->end))
                best = PhraseMatch{entry.value, index};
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
    const DateToken& lastToken = tokens[last - 1];
    for (const QString* key : {&lastToken.key, &lastToken.lowered}) {
        const auto found = byLastKey_.constFind(*key);
        if (found == byLastKey_.constEnd())
            continue;
        for (const Entry& entry : *found) {
            if (entry.role != role)
                continue;
            std::size_t index = last;
            bool matched = true;
            for (std::size_t k = entry.keys.size(); k-- > 0;) {
                if (k + 1 < entry.keys.size()) {
                    while (index > 0 && isInlineBlank(tokens[index - 1]))
                        --index;
                }
                if (index == 0 || tokens[index - 1].isSpace() ||
                    comparedText(tokens[index - 1], entry.accentsMatter) != entry.keys[k]) {
                    matched = false;
                    break;
                }
                --index;
            }
            if (matched && (index == 0 || tokens[index].beginsWord))
                return true;
        }
    }
    return false;
}

} // namespace orvo::platform::datadetector
