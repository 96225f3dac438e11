#pragma once

#include "RoridoDizi/Calendars/CalendarAccount.h"
#include "RoridoDizi/Calendars/CalendarModel.h"

#include "platform/foundation/Locale.h"

#include <QString>

#include <vector>

namespace orvo::app {

// The calendars of one account, as every list that lets the user pick or toggle calendars
// shows them.
struct CalendarSection {
    core::CalendarAccount account;
    std::vector<core::CalendarModel> calendars;

    friend bool operator==(const CalendarSection&, const CalendarSection&) = default;
};

// One section per account (title and e-mail together), in one order everywhere: by the
// lower-cased account title, the account of calendars without a named account (titled
// `othersTitle`, compared exactly) last; inside a section by the lower-cased calendar title.
// Equal keys keep the input's order.
std::vector<CalendarSection> groupedByAccount(const std::vector<core::CalendarModel>& calendars,
                                              const QString& othersTitle,
                                              const platform::Locale& locale);
// The same with the localised title of that account and the user's locale.
std::vector<CalendarSection> groupedByAccount(const std::vector<core::CalendarModel>& calendars);

} // namespace orvo::app
