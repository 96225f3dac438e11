/*
 * Splits text where a reader sees one character end and the next begin, using ICU's character
 * break rules for the root locale, so results do not depend on the user's language. Each function
 * lends its text to the thread's one iterator for the length of a walk. If ICU cannot supply an
 * iterator, a non-empty text counts as a single cluster.
 */
#include "platform/foundation/GraphemeClusters.h"

#include "platform/foundation/IcuText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>

#include <memory>

namespace orvo::platform {
namespace {

// A break iterator holds the state of one walk, so each thread keeps its own.
icu::BreakIterator* characterBreaks() {
    // Made on the thread's first call and kept until the thread ends; a failed creation stays null
    // for just as long.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

// Points the thread's iterator at a text for one walk and away from it afterwards, since
// the iterator keeps a reference to the text it was given.
class BreakWalk {
public:
    explicit BreakWalk(const QString& text) : text_(aliasIcu(text)), iterator_(characterBreaks()) {
        if (iterator_)
            iterator_->setText(text_);
    }
    ~BreakWalk() {
        if (iterator_)
            iterator_->setText(icu::UnicodeString());
    }
    // A copy would detach the shared iterator a second time, possibly in the middle of another
    // walk.
    BreakWalk(const BreakWalk&) = delete;
    BreakWalk& operator=(const BreakWalk&) = delete;

    icu::BreakIterator* iterator() const { return iterator_; }

private:
    // Must be a member, not a temporary in the constructor, because the iterator reads from it
    // during the walk.
    const icu::UnicodeString text_;
    icu::BreakIterator* iterator_;
};

} // namespace

std::vector<qsizetype> graphemeClusterBoundaries(const QString& text) {
    std::vector<qsizetype> boundaries{0};
    if (text.isEmpty())
        return boundaries;
    BreakWalk walk(text);
    if (!walk.iterator()) {
        boundaries.push_back(text.size());
        return boundaries;
    }
    // first() stands at 0, which is already in the list, so only the following breaks are added.
    // "e", a combining accent and "a" take three units and give {0, 2, 3}.
    walk.iterator()->first();
    for (int32_t next = walk.iterator()->next(); next != icu::BreakIterator::DONE;
         next = walk.iterator()->next())
        boundaries.push_back(next);
    return boundaries;
}

QStringList graphemeClusters(const QString& text) {
    const std::vector<qsizetype> boundaries = graphemeClusterBoundaries(text);
    QStringList clusters;
    // There is one cluster fewer than there are boundaries. Empty text has just {0}, so this
    // reserves nothing and the loop does not run.
    clusters.reserve(static_cast<qsizetype>(boundaries.size()) - 1);
    for (std::size_t index = 1; index < boundaries.size(); ++index)
        clusters.append(text.mid(boundaries[index - 1], boundaries[index] - boundaries[index - 1]));
    return clusters;
}

// Takes a single step instead of collecting every boundary, so a long text costs no full walk.
qsizetype firstGraphemeClusterLength(const QString& text) {
    if (text.isEmpty())
        return 0;
    BreakWalk walk(text);
    if (!walk.iterator())
        return text.size();
    walk.iterator()->first();
    const int32_t next = walk.iterator()->next();
    return next == icu::BreakIterator::DONE ? text.size() : next;
}

} // namespace orvo::platform
