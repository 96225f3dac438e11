#pragma once

#include "Tivani/People/FindMeetingTimeModel.h"

#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeSuggestion.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace orvo::app {

// The content of the "Find a time" popover: a title, the range searched, then a progress
// indicator, the model's message, or one button per suggested slot. Follows the model's
// state live; choosing a slot hands it to `apply`. Days and times are those of `timeZone`, in
// the interface's language whatever the system's.
class FindMeetingTimeList : public QWidget {
    Q_OBJECT

public:
    using Apply = std::function<void(const core::MeetingTimeSuggestion&)>;

    FindMeetingTimeList(FindMeetingTimeModel& model, platform::TimeZone timeZone, Apply apply,
                        QWidget* parent = nullptr);

    // "86% confidence": rounded half away from zero.
    static QString confidenceText(double confidence);
    // Names, or addresses where a name is missing, joined by ", ".
    static QString peopleText(const std::vector<core::MeetingTimeSuggestion::Person>& people);

private:
    void showState();
    QWidget* suggestionButton(const core::MeetingTimeSuggestion& suggestion,
                              const platform::DateFormatter& day,
                              const platform::DateFormatter& time);

    FindMeetingTimeModel& model_;
    platform::TimeZone timeZone_;
    Apply apply_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr; // what the state shows, replaced whole at every change
};

} // namespace orvo::app
