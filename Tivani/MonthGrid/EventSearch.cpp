/*
 * Matches typed text against events by folding both sides alike and then comparing plain strings.
 * EventSearchKeys::of() prepares an event, the EventSearch constructor cuts, trims, splits and
 * folds the query, and matches() only compares. Fields and the term lose case and diacritics, tags
 * lose case alone; changing the options on one side only would break matches.
 */
#include "Tivani/MonthGrid/EventSearch.h"

#include "Tivani/EventList/ExtractTags.h"

#include "platform/foundation/TextFolding.h"

namespace orvo::app {

namespace {

const platform::FoldingOptions ignoringCaseAndDiacritics{true, true};
const platform::FoldingOptions ignoringCase{true, false};

QString folded(const QString& text, platform::FoldingOptions options) {
    return platform::folding(text, options);
}

} // namespace

EventSearchKeys EventSearchKeys::of(const core::EventModel& event) {
    EventSearchKeys keys;
    keys.fields.append(folded(event.title, ignoringCaseAndDiacritics));
    if (event.location)
        keys.fields.append(folded(*event.location, ignoringCaseAndDiacritics));
    if (event.url)
        keys.fields.append(folded(event.url->toString(), ignoringCaseAndDiacritics));
    if (event.notes)
        keys.fields.append(folded(*event.notes, ignoringCaseAndDiacritics));
    QStringList names;
    for (const auto& participant : event.participants)
        names.append(participant.name);
    // All names form one field; without participants no empty field is added.
    if (!names.isEmpty())
        keys.fields.append(folded(names.join(QLatin1Char(' ')), ignoringCaseAndDiacritics));
    for (const QString& tag : event.tags)
        keys.tags.append(folded(tag, ignoringCase));
    return keys;
}

EventSearch::EventSearch(const QString& text) {
    // Cut before trimming, so 300 spaces followed by a word count as blank.
    const QString trimmed = text.left(maximumLength).trimmed();
    blank_ = trimmed.isEmpty();
    if (blank_)
        return;
    const ExtractedTags split = extractTags(trimmed);
    for (const QString& tag : split.tags)
        tags_.append(folded(tag, ignoringCase));
    term_ = folded(split.searchTerm, ignoringCaseAndDiacritics);
}

bool EventSearch::matches(const EventSearchKeys& keys) const {
    if (blank_)
        return true;
    for (const QString& tag : tags_) {
        // Tags compare whole: "work" does not find "workshop", though a term would.
        if (!keys.tags.contains(tag))
            return false;
    }
    if (term_.isEmpty())
        return true;
    for (const QString& field : keys.fields) {
        if (field.contains(term_))
            return true;
    }
    return false;
}

} // namespace orvo::app
