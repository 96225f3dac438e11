/*
 * Adds gap reporting, online meetings and series recurrences to the shared calendar fake. Each
 * coroutine logs its request, awaits scripted() for its own FakeCall, then answers from the public
 * fields as they stand at that moment, so a test can change a result while a call is waiting.
 */
#pragma once

#include "RoridoDizi/Store/EventRecurrenceProviding.h"
#include "RoridoDizi/Store/GapReportingSource.h"
#include "RoridoDizi/Store/OnlineMeetingProviding.h"
#include "tests/fakes/FakeCalendarSource.h"

#include <QSet>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

namespace orvo::test {

// The Microsoft source's stand-in: events with gaps, online meetings and series recurrences.
class FakeMicrosoftSource : public FakeCalendarSource,
                            public core::GapReportingSource,
                            public core::OnlineMeetingProviding,
                            public core::EventRecurrenceProviding {
public:
    struct MeetingRequest {
        QString subject;
        platform::Date start;
        platform::Date end;
        // Lets a test compare a whole request, subject and both dates, in one expression.
        friend bool operator==(const MeetingRequest&, const MeetingRequest&) = default;
    };

    FakeMicrosoftSource() : FakeCalendarSource(core::CalendarSourceKind::microsoft) {}

    QSet<QString> missingCalendars;
    // Feeds canCreateOnlineMeetings() only; createOnlineMeeting() answers the same whatever this
    // holds.
    bool signedIn = true;
    // Left empty, createOnlineMeeting() completes normally but yields no link.
    std::optional<QUrl> joinURL;
    std::optional<core::EventRecurrence> seriesRecurrence;

    std::vector<MeetingRequest> meetingRequests;
    QStringList recurrenceRequests;

    QCoro::Task<core::EventsWithGaps> eventsReportingGaps(platform::Date, platform::Date,
                                                          QStringList calendarIds) override {
        // Goes into the request log inherited from the base class, not a separate one; the two
        // dates are not kept.
        eventRequests.push_back(calendarIds);
        co_await scripted(FakeCall::eventsReportingGaps);
        // The two parts are scripted separately: naming a calendar in missingCalendars does not
        // take its events out of eventList.
        co_return core::EventsWithGaps{eventList, missingCalendars};
    }

    bool canCreateOnlineMeetings() const override { return signedIn; }

    QCoro::Task<std::optional<QUrl>> createOnlineMeeting(QString subject, platform::Date start,
                                                         platform::Date end) override {
        meetingRequests.push_back({std::move(subject), start, end});
        co_await scripted(FakeCall::createOnlineMeeting);
        co_return copyOf(joinURL);
    }

    QCoro::Task<std::optional<core::EventRecurrence>> recurrence(QString ofEventId) override {
        recurrenceRequests.push_back(std::move(ofEventId));
        co_await scripted(FakeCall::recurrence);
        co_return copyOf(seriesRecurrence);
    }
};

} // namespace orvo::test
