#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/storealarms/StoreAlarmTexts.h"

#include <functional>

namespace orvo::app {

// The store alarms' words from the application's table: "Today at 14:30 · Home", "Tomorrow",
// a date further off in the user's own format, and the buttons.
class StoreAlarmWording final : public platform::storealarms::StoreAlarmTexts {
public:
    // The user's calendar at the moment a text is made (its zone may have changed since).
    explicit StoreAlarmWording(std::function<platform::Calendar()> calendar)
        : calendar_(std::move(calendar)) {}

    QString body(const platform::storealarms::StoreAlarm& alarm, platform::Date now) const override;
    QString collapsedTitle(int count) const override;
    QString openAction() const override;
    QString markAsDoneAction() const override;
    QString remindLaterAction() const override;

    // When the item is, in words, as seen at `now`.
    static QString when(const platform::storealarms::StoreAlarm& alarm, platform::Date now,
                        const platform::Calendar& calendar);

private:
    std::function<platform::Calendar()> calendar_;
};

} // namespace orvo::app
