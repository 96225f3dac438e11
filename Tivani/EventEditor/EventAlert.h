#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace orvo::app {

// The fixed alert choices of the editor's alert menus, in menu order.
enum class EventAlert {
    none,
    atTimeOfEvent,
    fiveMinutesBefore,
    tenMinutesBefore,
    fifteenMinutesBefore,
    thirtyMinutesBefore,
    oneHourBefore,
    twoHoursBefore,
    oneDayBefore,
    twoDaysBefore,
};

inline constexpr std::array<EventAlert, 10> kAllEventAlerts = {EventAlert::none,
                                                               EventAlert::atTimeOfEvent,
                                                               EventAlert::fiveMinutesBefore,
                                                               EventAlert::tenMinutesBefore,
                                                               EventAlert::fifteenMinutesBefore,
                                                               EventAlert::thirtyMinutesBefore,
                                                               EventAlert::oneHourBefore,
                                                               EventAlert::twoHoursBefore,
                                                               EventAlert::oneDayBefore,
                                                               EventAlert::twoDaysBefore};

// Seconds from the start, negative before it; none for `none`.
std::optional<double> relativeOffset(EventAlert alert);
// The choice whose offset equals `offset` exactly; none when no choice has it.
std::optional<EventAlert> eventAlertForOffset(double offset);
// The menu title, looked up once per process.
const QString& title(EventAlert alert);

} // namespace orvo::app
