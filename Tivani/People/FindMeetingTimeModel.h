#pragma once

#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeSuggestion.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace orvo::core {
class MeetingTimeFinding;
}

namespace orvo::app {

// The state of the "Find a time" popover: free slots of the meeting's length in the next
// seven business days, from the Microsoft 365 availability search. One search at a time: a
// new one drops the outcome of the one before. Main thread only.
class FindMeetingTimeModel : public QObject {
    Q_OBJECT

public:
    class State {
    public:
        enum class Kind {
            loaded,  // suggestions, as the finder gave them
            empty,   // the finder found no time; the text says why
            failed,  // the search failed; the text is for the user
            idle,    // no search yet
            loading, // a search runs
            refused, // the search cannot run as asked; the text says why
        };

        static State idle() { return State(Kind::idle, {}, {}); }
        static State loading() { return State(Kind::loading, {}, {}); }
        static State loaded(std::vector<core::MeetingTimeSuggestion> suggestions) {
            return State(Kind::loaded, std::move(suggestions), {});
        }
        static State empty(QString text) { return State(Kind::empty, {}, std::move(text)); }
        static State failed(QString text) { return State(Kind::failed, {}, std::move(text)); }
        static State refused(QString text) { return State(Kind::refused, {}, std::move(text)); }

        Kind kind() const { return kind_; }
        const std::vector<core::MeetingTimeSuggestion>& suggestions() const { return suggestions_; }
        const QString& text() const { return text_; }

        friend bool operator==(const State&, const State&) = default;

    private:
        State(Kind kind, std::vector<core::MeetingTimeSuggestion> suggestions, QString text)
            : kind_(kind), suggestions_(std::move(suggestions)), text_(std::move(text)) {}
        Kind kind_;
        std::vector<core::MeetingTimeSuggestion> suggestions_;
        QString text_;
    };

    static constexpr int businessDays = 7;

    // No finder: the application has no Microsoft 365 side (or runs the demo).
    explicit FindMeetingTimeModel(std::shared_ptr<core::MeetingTimeFinding> finder,
                                  std::function<platform::Date()> now = {},
                                  QObject* parent = nullptr);

    const State& state() const { return state_; }

    // `calendar` carries the event's zone, for its days and weekends. A search that cannot
    // run (no invitees, an end not after the start, no finder) says why at once.
    void search(std::vector<core::MeetingAttendee> attendees, platform::Date start,
                platform::Date end, const platform::Calendar& calendar);

    // The text shown for a failed search.
    static QString message(const std::exception_ptr& error);

Q_SIGNALS:
    void stateChanged();

private:
    void setState(State state);

    std::shared_ptr<core::MeetingTimeFinding> finder_;
    std::function<platform::Date()> now_;
    State state_ = State::idle();
    quint64 currentSearch_ = 0; // raised by every search; an older one's outcome is dropped
};

} // namespace orvo::app
