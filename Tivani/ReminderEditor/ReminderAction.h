#pragma once

#include "RoridoDizi/Calendars/CalendarColor.h"

#include "platform/foundation/DateComponents.h"

#include <QIcon>
#include <QString>

namespace orvo::platform {
class RelativeDateTimeFormatter;
}

namespace orvo::app {

// What a reminder's menu does: mark it done, move its due date by an amount, or show it.
class ReminderAction {
public:
    enum class Kind { complete, remind, open };

    // `listColor` only tints the entry's symbol.
    static ReminderAction complete(core::CalendarColor listColor) {
        return ReminderAction(Kind::complete, listColor, {});
    }
    static ReminderAction remind(platform::DateComponents amount) {
        return ReminderAction(Kind::remind, core::CalendarColor::clear, std::move(amount));
    }
    static ReminderAction open() {
        return ReminderAction(Kind::open, core::CalendarColor::clear, {});
    }

    Kind kind() const { return kind_; }
    const core::CalendarColor& listColor() const { return listColor_; }
    const platform::DateComponents& amount() const { return amount_; }

    // "Remind in 5 minutes", "Remind tomorrow": the amount as the current locale tells it.
    QString title() const;
    QIcon icon() const;

    // The phrases of the remind entries (and of the popover's quick reminders) come from this
    // one formatter, made on first use; main thread only.
    static const platform::RelativeDateTimeFormatter& formatter();

    // Payloads of other kinds keep their defaults, so field-wise equality compares the kind
    // and its own payload: 60 minutes and 1 hour are different amounts.
    friend bool operator==(const ReminderAction&, const ReminderAction&) = default;

private:
    ReminderAction(Kind kind, core::CalendarColor listColor, platform::DateComponents amount)
        : kind_(kind), listColor_(listColor), amount_(std::move(amount)) {}

    Kind kind_;
    core::CalendarColor listColor_;
    platform::DateComponents amount_;
};

} // namespace orvo::app
