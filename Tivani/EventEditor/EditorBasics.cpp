/*
 * Holds the recurrence, alerts and availability of an event being edited, along with a snapshot of
 * what was loaded. Loading fills the fields and then takes the snapshot; edits go through setters
 * that signal only real changes; saving compares with the snapshot and writes only what differs.
 * The first alert is kept by the caller, who gets it from loading and passes it back when offsets
 * are needed. A recurrence can also come from a phrase in the title, until the user sets one
 * directly.
 */
#include "Tivani/EventEditor/EditorBasics.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/QuickEntry/RecurrencePhraseParser.h"

#include <algorithm>

namespace orvo::app {

using core::EventRecurrence;
using platform::Calendar;
using platform::Date;

namespace {

// Stored offsets split in two: those with a matching listed alert, and the raw rest, kept so that
// saving does not lose them.
struct MappedAlerts {
    std::vector<EventAlert> choices;
    std::vector<double> others;
};

MappedAlerts mapAlertOffsets(const std::vector<double>& offsets) {
    MappedAlerts mapped;
    for (const double offset : offsets) {
        if (const auto alert = eventAlertForOffset(offset))
            mapped.choices.push_back(*alert);
    }
    mapped.others = EditorBasics::unlisted(offsets);
    return mapped;
}

// Brings a rule to its resolved form for comparison; no rule stays no rule.
std::optional<EventRecurrence> resolved(const std::optional<EventRecurrence>& rule, Date start,
                                        const Calendar& calendar) {
    if (!rule)
        return std::nullopt;
    return rule->resolved(start, calendar);
}

// Stores the value and tells whether it differed. The comparison must come first, as the move
// replaces the old value.
template <typename T> bool assign(T& stored, T value) {
    const bool differs = !(stored == value);
    stored = std::move(value);
    return differs;
}

} // namespace

EditorBasics::EditorBasics(QObject* parent) : QObject(parent) {}

void EditorBasics::setRecurrence(std::optional<EventRecurrence> rule) {
    const bool differs = assign(recurrence_, std::move(rule));
    // Set even when the rule is the same as before: choosing the current rule is still the user's
    // choice, and from then on title phrases no longer change it.
    if (!isApplyingPhrase_)
        userChangedRecurrence_ = true;
    if (differs)
        Q_EMIT recurrenceChanged();
}

void EditorBasics::setExtraAlerts(std::vector<EventAlert> alerts) {
    if (assign(extraAlerts_, std::move(alerts)))
        Q_EMIT extraAlertsChanged();
}

void EditorBasics::setOtherAlerts(std::vector<double> offsets) {
    if (assign(otherAlerts_, std::move(offsets)))
        Q_EMIT otherAlertsChanged();
}

void EditorBasics::setAvailability(core::EventAvailability availability) {
    if (assign(availability_, availability))
        Q_EMIT availabilityChanged();
}

void EditorBasics::setHasUnknownRecurrence(bool value) {
    if (assign(hasUnknownRecurrence_, value))
        Q_EMIT hasUnknownRecurrenceChanged();
}

void EditorBasics::setPhraseRanges(std::vector<platform::TextRange> ranges) {
    if (assign(phraseRanges_, std::move(ranges)))
        Q_EMIT phraseRangesChanged();
}

// Sets a rule without counting it as the user's choice. The flag must surround the whole call,
// since the setter reads it.
void EditorBasics::applyRecurrence(std::optional<EventRecurrence> rule) {
    isApplyingPhrase_ = true;
    setRecurrence(std::move(rule));
    isApplyingPhrase_ = false;
}

EventAlert EditorBasics::load(const core::EventModel& event) {
    const EventAlert first = loadAlerts(event.alertOffsets);
    applyRecurrence(event.recurrence);
    setAvailability(event.availability.value_or(core::EventAvailability::busy));
    // The event repeats, but by rules that gave no usable recurrence; the flag keeps that apart
    // from not repeating at all.
    setHasUnknownRecurrence(event.hasRecurrenceRules && !event.recurrence);
    // Must come last: the offsets are rebuilt from the alert lists set above, and a missing
    // availability has already become busy, so an untouched event shows no difference on saving.
    original_ = Original{event.recurrence, alertOffsets(first), availability_};
    return first;
}

// The first listed alert is returned and the rest stored. With A and B listed and X not, the
// offsets A, X, B return A, leave B as an extra alert and X among the others.
EventAlert EditorBasics::loadAlerts(const std::vector<double>& offsets) {
    MappedAlerts mapped = mapAlertOffsets(offsets);
    const EventAlert first = mapped.choices.empty() ? EventAlert::none : mapped.choices.front();
    if (!mapped.choices.empty())
        mapped.choices.erase(mapped.choices.begin());
    setExtraAlerts(std::move(mapped.choices));
    setOtherAlerts(std::move(mapped.others));
    return first;
}

// Supplies the rule for an event whose recurrence was unknown. Once the user has picked a rule the
// unknown flag is down, so this does not overwrite that choice.
void EditorBasics::loadRecurrence(const std::optional<EventRecurrence>& rule) {
    if (!hasUnknownRecurrence_ || !rule)
        return;
    applyRecurrence(rule);
    // The snapshot follows, or the supplied rule would be saved as if the user had changed it.
    if (original_)
        original_->recurrence = rule;
    setHasUnknownRecurrence(false);
}

QString EditorBasics::title(Date start, const Calendar& calendar) const {
    if (hasUnknownRecurrence_)
        return core::L10n::text(QStringLiteral("Personalizada"), QStringLiteral("Custom"));
    if (const auto preset = core::matchingRecurrencePreset(recurrence_, start, calendar))
        return core::title(*preset);
    if (!recurrence_)
        return core::title(core::RecurrencePreset::never);
    // The end is dropped from a copy, so the title tells only how the event repeats.
    EventRecurrence withoutEnd = *recurrence_;
    withoutEnd.end = EventRecurrence::End::never();
    return withoutEnd.summary(start, calendar, EventRecurrence::appLocale());
}

// The new rule inherits the old one's end: going from one preset to another keeps "until" a date
// or a count. A preset without a rule removes the recurrence, end included.
void EditorBasics::choose(core::RecurrencePreset preset) {
    setHasUnknownRecurrence(false);
    std::optional<EventRecurrence> rule = core::rule(preset);
    if (rule && recurrence_)
        rule->end = recurrence_->end;
    setRecurrence(std::move(rule));
}

// Gives the custom editor a weekly rule to start from. An unknown recurrence is left alone, so
// that merely opening the editor does not replace it.
void EditorBasics::openCustom() {
    if (!recurrence_ && !hasUnknownRecurrence_)
        choose(core::RecurrencePreset::weekly);
}

std::optional<QString> EditorBasics::recurrenceWarning(const std::optional<core::EventModel>& event,
                                                       std::optional<Date> start,
                                                       const Calendar& calendar) const {
    // Warns only for an existing repeating event of this source whose recurrence really differs
    // from the loaded one; edits to other fields give no warning.
    if (!event || event->eventID().source != core::CalendarSourceKind::microsoft ||
        !event->hasRecurrenceRules || !changesRecurrence(start, calendar))
        return std::nullopt;
    return core::L10n::text(
        QStringLiteral("Se alguma ocorrência desta série foi alterada à parte, o Exchange pode "
                       "descartar essa alteração."),
        QStringLiteral(
            "If any occurrence in this series was changed on its own, Exchange may discard "
            "that change."));
}

EditorBasics::EndKind EditorBasics::endKind() const {
    if (!recurrence_)
        return EndKind::never;
    switch (recurrence_->end.kind()) {
    case EventRecurrence::End::Kind::until:
        return EndKind::onDate;
    case EventRecurrence::End::Kind::count:
        return EndKind::afterCount;
    case EventRecurrence::End::Kind::never:
        break;
    }
    return EndKind::never;
}

// Requires a recurrence: it is dereferenced unchecked, so callers return early when there is none.
void EditorBasics::setRuleEnd(EventRecurrence::End end) {
    EventRecurrence rule = *recurrence_;
    rule.end = end;
    setRecurrence(std::move(rule));
}

void EditorBasics::setEndKind(EndKind kind, Date start, const Calendar& calendar) {
    if (!recurrence_)
        return;
    switch (kind) {
    case EndKind::never:
        setRuleEnd(EventRecurrence::End::never());
        return;
    case EndKind::onDate: {
        // A first suggestion for the end date: a start on 10 March gives the beginning of 10 June.
        // If the calendar cannot compute it, the start itself is used.
        const Date threeMonthsOn =
            calendar.dateByAdding(platform::CalendarComponent::month, 3, start).value_or(start);
        setRuleEnd(EventRecurrence::End::until(calendar.startOfDay(threeMonthsOn)));
        return;
    }
    case EndKind::afterCount:
        setRuleEnd(EventRecurrence::End::count(10));
        return;
    }
}

// Falls back to the start when there is no rule or its end is not a date, so there is always a
// date to show.
Date EditorBasics::endDate(Date start) const {
    if (recurrence_) {
        if (const auto until = recurrence_->end.untilDate())
            return *until;
    }
    return start;
}

void EditorBasics::setEndDate(Date date, Date start, const Calendar& calendar) {
    if (!recurrence_)
        return;
    // A date before the start is raised to the start, and the time of day is then dropped.
    setRuleEnd(EventRecurrence::End::until(calendar.startOfDay(std::max(date, start))));
}

void EditorBasics::setEndCount(int count) {
    if (!recurrence_)
        return;
    // Keeps the count in range: 0 becomes 1 and 5000 becomes 999.
    setRuleEnd(EventRecurrence::End::count(std::clamp(count, 1, 999)));
}

// The rule the custom controls edit: the current one, or weekly when there is none, resolved
// against the start. The setters below change this copy and store it whole, which marks it as the
// user's choice.
EventRecurrence EditorBasics::customBase(Date start, const Calendar& calendar) const {
    return recurrence_.value_or(EventRecurrence::weekly()).resolved(start, calendar);
}

void EditorBasics::setFrequency(EventRecurrence::Frequency frequency, Date start,
                                const Calendar& calendar) {
    const EventRecurrence base = customBase(start, calendar);
    // The same frequency keeps the chosen days. A different one starts without them, since they
    // belong to the old pattern, and carries over only the interval and the end.
    if (base.frequency == frequency)
        return;
    setHasUnknownRecurrence(false);
    setRecurrence(EventRecurrence(frequency, base.interval, {}, std::nullopt, std::nullopt,
                                  std::nullopt, base.end));
}

void EditorBasics::setInterval(int interval, Date start, const Calendar& calendar) {
    EventRecurrence base = customBase(start, calendar);
    base.interval = std::clamp(interval, 1, 99);
    setHasUnknownRecurrence(false);
    setRecurrence(std::move(base));
}

void EditorBasics::toggleWeekday(int weekday, Date start, const Calendar& calendar) {
    EventRecurrence base = customBase(start, calendar);
    auto& days = base.weekdays;
    const auto found = std::find(days.begin(), days.end(), weekday);
    // The last remaining weekday cannot be switched off: from 2 and 4, toggling 4 leaves 2, and
    // toggling 2 then changes nothing.
    if (found == days.end())
        days.push_back(weekday);
    else if (days.size() > 1)
        days.erase(found);
    // Sorted so that the same days compare equal whatever order they were switched on in.
    std::sort(days.begin(), days.end());
    setHasUnknownRecurrence(false);
    setRecurrence(std::move(base));
}

void EditorBasics::setByWeekday(bool byWeekday, Date start, const Calendar& calendar) {
    EventRecurrence base = customBase(start, calendar);
    // A monthly pattern follows either the nth weekday or the day of the month; setting one clears
    // the other so that they cannot contradict each other.
    if (byWeekday) {
        base.nthWeekday = EventRecurrence::NthWeekday::of(start, calendar);
        base.dayOfMonth = std::nullopt;
    } else {
        base.nthWeekday = std::nullopt;
        base.dayOfMonth = calendar.component(platform::CalendarComponent::day, start);
    }
    setHasUnknownRecurrence(false);
    setRecurrence(std::move(base));
}

// Takes the label from a monthly rule's summary instead of separate translations. A summary
// "Monthly, on the first Monday" would give "On the first Monday".
QString EditorBasics::nthWeekdayLabel(Date start, const Calendar& calendar) {
    const EventRecurrence rule(EventRecurrence::Frequency::monthly, 1, {}, std::nullopt,
                               EventRecurrence::NthWeekday::of(start, calendar), std::nullopt,
                               EventRecurrence::End::never());
    const QString summary = rule.summary(start, calendar, EventRecurrence::appLocale());
    const qsizetype comma = summary.indexOf(QLatin1Char(','));
    QString label = summary;
    // With nothing after the comma the part before it serves; without a comma, the whole summary
    // does.
    if (comma >= 0 && comma + 1 < summary.size())
        label = summary.mid(comma + 1);
    else if (comma >= 0)
        label = summary.left(comma);
    label = label.trimmed();
    // A summary with nothing after its comma has no label to capitalise.
    if (label.isEmpty())
        return label;
    return label.left(1).toUpper() + label.mid(1);
}

void EditorBasics::addAlert(EventAlert first) {
    // In order of suggestion, not of time: with ten minutes as the first alert and one hour
    // already added, the next is one day before. When all are in use, nothing is added.
    static constexpr std::array candidates = {
        EventAlert::tenMinutesBefore,    EventAlert::oneHourBefore,
        EventAlert::oneDayBefore,        EventAlert::atTimeOfEvent,
        EventAlert::thirtyMinutesBefore, EventAlert::fifteenMinutesBefore,
        EventAlert::twoHoursBefore,      EventAlert::twoDaysBefore,
        EventAlert::fiveMinutesBefore};
    const auto isUsed = [&](EventAlert alert) {
        return alert == first ||
               std::find(extraAlerts_.begin(), extraAlerts_.end(), alert) != extraAlerts_.end();
    };
    for (const EventAlert candidate : candidates) {
        if (!isUsed(candidate)) {
            std::vector<EventAlert> alerts = extraAlerts_;
            alerts.push_back(candidate);
            setExtraAlerts(std::move(alerts));
            return;
        }
    }
}

void EditorBasics::removeAlert(qsizetype index) {
    if (index < 0 || index >= static_cast<qsizetype>(extraAlerts_.size()))
        return;
    // Edited as a copy, because the setter compares old and new lists to decide whether to signal.
    std::vector<EventAlert> alerts = extraAlerts_;
    alerts.erase(alerts.begin() + index);
    setExtraAlerts(std::move(alerts));
}

void EditorBasics::removeOtherAlert(qsizetype index) {
    if (index < 0 || index >= static_cast<qsizetype>(otherAlerts_.size()))
        return;
    std::vector<double> offsets = otherAlerts_;
    offsets.erase(offsets.begin() + index);
    setOtherAlerts(std::move(offsets));
}

// Joins the first alert, the extra ones and the unlisted offsets in that order. An offset already
// present is skipped, and an alert without a relative offset adds nothing.
std::vector<double> EditorBasics::alertOffsets(EventAlert first) const {
    std::vector<double> all;
    const auto add = [&](double offset) {
        if (std::find(all.begin(), all.end(), offset) == all.end())
            all.push_back(offset);
    };
    if (const auto offset = relativeOffset(first))
        add(*offset);
    for (const EventAlert alert : extraAlerts_) {
        if (const auto offset = relativeOffset(alert))
            add(*offset);
    }
    for (const double offset : otherAlerts_)
        add(offset);
    return all;
}

std::vector<double> EditorBasics::unlisted(const std::vector<double>& offsets) {
    std::vector<double> others;
    std::copy_if(offsets.begin(), offsets.end(), std::back_inserter(others),
                 [](double offset) { return !eventAlertForOffset(offset); });
    return others;
}

// Reads a recurrence phrase out of the title, applies its rule and returns the title with the
// phrase masked. Call it on each title change: it works by comparing with the phrase found last
// time.
QString EditorBasics::maskedTitle(const QString& title, Date reference, const Calendar& calendar,
                                  core::EventTitleParserLanguage language) {
    const std::optional<core::RecurrencePhrase> phrase =
        core::RecurrencePhraseParser::parse(title, reference, calendar, language);
    setPhraseRanges(phrase ? phrase->ranges : std::vector<platform::TextRange>{});
    std::optional<EventRecurrence> phraseRule;
    if (phrase)
        phraseRule = phrase->recurrence;
    // Acts only when the phrase's rule changed. A title that never had a phrase therefore leaves a
    // loaded recurrence alone, while deleting a phrase clears the rule it had set.
    if (!userChangedRecurrence_ && phraseRule != phraseRecurrence_)
        applyRecurrence(phraseRule);
    phraseRecurrence_ = phraseRule;
    if (!phrase)
        return title;
    return core::RecurrencePhraseParser::masking(phrase->ranges, title);
}

bool EditorBasics::changesRecurrence(std::optional<Date> start, const Calendar& calendar) const {
    // An unknown recurrence counts as unchanged, so saving does not overwrite rules the editor
    // could not represent.
    if (!original_ || hasUnknownRecurrence_)
        return false;
    // Both rules are resolved against the same start, so one that leaves details to the start
    // equals one that spells them out. Without a start they are compared as they stand.
    if (start)
        return resolved(recurrence_, *start, calendar) !=
               resolved(original_->recurrence, *start, calendar);
    return recurrence_ != original_->recurrence;
}

void EditorBasics::applyChanges(core::EventUpdate& update, EventAlert firstAlert,
                                std::optional<Date> start, const Calendar& calendar) const {
    if (!original_)
        return;
    if (changesRecurrence(start, calendar)) {
        // Having no rule now must be sent as an explicit removal, since a field left unset stands
        // for no change.
        update.recurrence = recurrence_ ? core::EventRecurrenceUpdate::set(*recurrence_)
                                        : core::EventRecurrenceUpdate::remove();
    }
    std::vector<double> offsets = alertOffsets(firstAlert);
    // The comparison depends on order, which works because the snapshot was built by the same
    // method: stored offsets X, A with only A listed read A, X both times.
    if (offsets != original_->alerts)
        update.alertOffsets = std::move(offsets);
    if (availability_ != original_->availability)
        update.availability = availability_;
}

} // namespace orvo::app
