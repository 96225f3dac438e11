#pragma once

#include "RoridoDizi/Events/EventAvailability.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventUpdate.h"
#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "RoridoDizi/Recurrence/RecurrencePreset.h"
#include "Tivani/EventEditor/EventAlert.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TextRange.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::app {

// The repeat rule, the alerts after the first one and the show-as state of the event in one
// editor window. The first alert belongs to the view model; operations that need it take it.
//
// Who owns the rule: until something other than loading or a title phrase assigns it, the
// title's repeat phrase sets and clears it; after that the user's rule stays for the window.
// Main thread only. Each signal fires only when the stored value really changed.
class EditorBasics : public QObject {
    Q_OBJECT

public:
    enum class EndKind { never, onDate, afterCount };

    explicit EditorBasics(QObject* parent = nullptr);

    const std::optional<core::EventRecurrence>& recurrence() const { return recurrence_; }
    // Counts as the user's choice: the title's phrase no longer moves the rule.
    void setRecurrence(std::optional<core::EventRecurrence> rule);
    const std::vector<EventAlert>& extraAlerts() const { return extraAlerts_; }
    void setExtraAlerts(std::vector<EventAlert> alerts);
    // Offsets of the event that match no fixed choice, in the event's order.
    const std::vector<double>& otherAlerts() const { return otherAlerts_; }
    void setOtherAlerts(std::vector<double> offsets);
    core::EventAvailability availability() const { return availability_; }
    void setAvailability(core::EventAvailability availability);
    // The event repeats by a rule this editor cannot show.
    bool hasUnknownRecurrence() const { return hasUnknownRecurrence_; }
    void setHasUnknownRecurrence(bool value);
    // Where the repeat phrase lay in the title at the last parse.
    const std::vector<platform::TextRange>& phraseRanges() const { return phraseRanges_; }
    void setPhraseRanges(std::vector<platform::TextRange> ranges);
    // The rule of the title's repeat phrase at the last parse; none without a phrase.
    const std::optional<core::EventRecurrence>& phraseRecurrence() const {
        return phraseRecurrence_;
    }

    // Loading: each returns the first fixed-choice alert, `none` when there is none.
    EventAlert load(const core::EventModel& event);
    EventAlert loadAlerts(const std::vector<double>& offsets);
    // The series rule fetched for an occurrence whose own rule could not be read.
    void loadRecurrence(const std::optional<core::EventRecurrence>& rule);

    // Repeat menu.
    QString title(platform::Date start, const platform::Calendar& calendar) const;
    void choose(core::RecurrencePreset preset);
    void openCustom();
    std::optional<QString> recurrenceWarning(const std::optional<core::EventModel>& event,
                                             std::optional<platform::Date> start,
                                             const platform::Calendar& calendar) const;

    // End of repeat.
    EndKind endKind() const;
    void setEndKind(EndKind kind, platform::Date start, const platform::Calendar& calendar);
    platform::Date endDate(platform::Date start) const;
    void setEndDate(platform::Date date, platform::Date start, const platform::Calendar& calendar);
    void setEndCount(int count);

    // Custom rule.
    void setFrequency(core::EventRecurrence::Frequency frequency, platform::Date start,
                      const platform::Calendar& calendar);
    void setInterval(int interval, platform::Date start, const platform::Calendar& calendar);
    void toggleWeekday(int weekday, platform::Date start, const platform::Calendar& calendar);
    void setByWeekday(bool byWeekday, platform::Date start, const platform::Calendar& calendar);
    static QString nthWeekdayLabel(platform::Date start, const platform::Calendar& calendar);

    // Alerts.
    void addAlert(EventAlert first);
    void removeAlert(qsizetype index);
    void removeOtherAlert(qsizetype index);
    std::vector<double> alertOffsets(EventAlert first) const;
    static std::vector<double> unlisted(const std::vector<double>& offsets);

    // Reads the title's repeat phrase and returns the title with it blanked.
    QString maskedTitle(const QString& title, platform::Date reference,
                        const platform::Calendar& calendar,
                        core::EventTitleParserLanguage language);

    // Saving.
    bool changesRecurrence(std::optional<platform::Date> start,
                           const platform::Calendar& calendar) const;
    void applyChanges(core::EventUpdate& update, EventAlert firstAlert,
                      std::optional<platform::Date> start,
                      const platform::Calendar& calendar) const;

Q_SIGNALS:
    void recurrenceChanged();
    void extraAlertsChanged();
    void otherAlertsChanged();
    void availabilityChanged();
    void hasUnknownRecurrenceChanged();
    void phraseRangesChanged();

private:
    struct Original {
        std::optional<core::EventRecurrence> recurrence;
        std::vector<double> alerts;
        core::EventAvailability availability = core::EventAvailability::busy;
    };

    void applyRecurrence(std::optional<core::EventRecurrence> rule);
    core::EventRecurrence customBase(platform::Date start,
                                     const platform::Calendar& calendar) const;
    void setRuleEnd(core::EventRecurrence::End end);

    std::optional<core::EventRecurrence> recurrence_;
    std::vector<EventAlert> extraAlerts_;
    std::vector<double> otherAlerts_;
    core::EventAvailability availability_ = core::EventAvailability::busy;
    bool hasUnknownRecurrence_ = false;
    std::vector<platform::TextRange> phraseRanges_;
    bool userChangedRecurrence_ = false;
    bool isApplyingPhrase_ = false;
    std::optional<core::EventRecurrence> phraseRecurrence_;
    std::optional<Original> original_;
};

} // namespace orvo::app
