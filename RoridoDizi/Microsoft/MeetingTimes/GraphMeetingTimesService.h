#pragma once

#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "RoridoDizi/Microsoft/MeetingTimes/GraphFindMeetingTimesRequest.h"
#include "RoridoDizi/Microsoft/MeetingTimes/GraphMeetingTimeSuggestionsResult.h"
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeFinding.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <vector>

namespace orvo::core {

// Free meeting times from Microsoft Graph: one "me/findMeetingTimes" request per search,
// within the user's working hours, answered as suggestions sorted by start. It keeps no
// state between searches. Main thread only.
class GraphMeetingTimesService final : public MeetingTimeFinding {
public:
    static constexpr int maxCandidates = 20;

    struct Window {
        platform::Date start;
        platform::Date end;
        friend bool operator==(const Window&, const Window&) = default;
    };

    explicit GraphMeetingTimesService(std::shared_ptr<GraphClient> client);

    // Fails with the Graph client's errors, and with the reader's when the answer is not
    // the expected JSON.
    QCoro::Task<MeetingTimeResult> findTimes(MeetingTimeSearch search) override;

    // From `now` rounded up to the quarter hour, or from midnight of the day of `from` when
    // that is later, to the midnight after the `businessDays`-th weekday of the calendar
    // (the first day counts when it is one). The walk gives up after 60 days.
    static Window searchWindow(platform::Date from, platform::Date now,
                               const platform::Calendar& calendar, int businessDays);
    // "PT1H30M": the length rounded to whole minutes, at least 15.
    static QString isoDuration(double seconds);
    static GraphFindMeetingTimesRequest requestBody(const MeetingTimeSearch& search);
    // The usable suggestions sorted by start (equal starts keep Graph's order), each invitee
    // named as the search named them; `empty` with Graph's reason when none is usable.
    static MeetingTimeResult result(const GraphMeetingTimeSuggestionsResult& answer,
                                    const std::vector<MeetingAttendee>& attendees);

private:
    std::shared_ptr<GraphClient> client_;
};

} // namespace orvo::core
