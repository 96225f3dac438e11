/*
 * Answers account, calendar-list and people queries straight from public fields that a test sets,
 * and counts or logs the refreshes, list requests and searches it receives. The fields are
 * independent of one another: signing out by clearing signedIn, for instance, leaves the cached
 * calendars in place. Its coroutines await nothing, so they finish within the call itself.
 */
#pragma once

#include "Tivani/CalendarService/MicrosoftSourceProviding.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace orvo::test {

// The Microsoft source's account side as the calendar service sees it: a scripted account,
// cached calendar list and people directory, with the refreshes and searches it was asked.
class FakeMicrosoftAccountSource : public app::MicrosoftSourceProviding {
public:
    // --- scripting ---
    std::optional<core::MicrosoftAccount> signedIn;
    std::vector<core::GraphCalendar> cached;
    std::optional<QString> defaultId;
    bool listUnavailable = false;
    std::vector<core::CalendarModel> calendarList;
    std::exception_ptr calendarsFailure;
    std::vector<core::MeetingAttendee> people;

    // --- what happened ---
    int clockRefreshes = 0;
    int calendarRequests = 0;
    QStringList searches;

    std::optional<core::MicrosoftAccount> account() const override { return signedIn; }
    std::vector<core::GraphCalendar> cachedCalendars() const override { return cached; }
    std::optional<core::GraphCalendar> cachedGraphCalendar(const QString& id) const override {
        // The first entry wins if ids repeat, and an unknown id gives an empty optional. The
        // caller gets a copy, so later edits to cached do not reach it.
        const auto found = std::find_if(cached.begin(), cached.end(),
                                        [&](const core::GraphCalendar& c) { return c.id == id; });
        return found == cached.end() ? std::nullopt : std::optional(*found);
    }
    std::optional<QString> defaultCalendarId() const override { return defaultId; }
    bool isCalendarListUnavailable() const override { return listUnavailable; }

    QCoro::Task<std::vector<core::CalendarModel>> calendars() override {
        // Counted before the failure check, so requests that fail are included.
        ++calendarRequests;
        // Thrown inside the coroutine, so the caller meets it when awaiting the task, not when
        // calling. The pointer stays set, and later calls fail too until a test clears it.
        if (calendarsFailure)
            std::rethrow_exception(calendarsFailure);
        co_return calendarList;
    }

    void refreshOnClockTick() override { ++clockRefreshes; }

    QCoro::Task<std::vector<core::MeetingAttendee>> searchPeople(QString text) override {
        // The text is only logged; it does not filter people.
        searches.push_back(text);
        co_return people;
    }
};

} // namespace orvo::test
