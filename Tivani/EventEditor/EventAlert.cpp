/*
 * Maps each alert choice to its offset in seconds and its menu title, and finds the choice for an
 * offset by trying the same mapping in turn, so the two directions cannot disagree.
 */
#include "Tivani/EventEditor/EventAlert.h"

#include "Tivani/Strings/Strings.h"

namespace orvo::app {

std::optional<double> relativeOffset(EventAlert alert) {
    switch (alert) {
    case EventAlert::none:
        return std::nullopt;
    case EventAlert::atTimeOfEvent:
        // Zero is a real offset, an alert at the start itself, and differs from the empty result
        // that means no alert.
        return 0;
    case EventAlert::fiveMinutesBefore:
        return -300;
    case EventAlert::tenMinutesBefore:
        return -600;
    case EventAlert::fifteenMinutesBefore:
        return -900;
    case EventAlert::thirtyMinutesBefore:
        return -1800;
    case EventAlert::oneHourBefore:
        return -3600;
    case EventAlert::twoHoursBefore:
        return -7200;
    case EventAlert::oneDayBefore:
        return -86400;
    case EventAlert::twoDaysBefore:
        return -172800;
    }
    // Reached only by a number cast to the enum that matches no choice.
    return std::nullopt;
}

std::optional<EventAlert> eventAlertForOffset(double offset) {
    for (const EventAlert alert : kAllEventAlerts) {
        // An empty optional equals no number, so `none` is never found here. For example, -900
        // gives fifteenMinutesBefore, while -901 gives nothing.
        if (relativeOffset(alert) == offset)
            return alert;
    }
    return std::nullopt;
}

const QString& title(EventAlert alert) {
    namespace S = Strings::Event::Editor::Alert;
    switch (alert) {
    case EventAlert::none:
        return S::none();
    case EventAlert::atTimeOfEvent:
        return S::atTime();
    case EventAlert::fiveMinutesBefore:
        return S::_5MinutesBefore();
    case EventAlert::tenMinutesBefore:
        return S::_10MinutesBefore();
    case EventAlert::fifteenMinutesBefore:
        return S::_15MinutesBefore();
    case EventAlert::thirtyMinutesBefore:
        return S::_30MinutesBefore();
    case EventAlert::oneHourBefore:
        return S::_1HourBefore();
    case EventAlert::twoHoursBefore:
        return S::_2HoursBefore();
    case EventAlert::oneDayBefore:
        return S::_1DayBefore();
    case EventAlert::twoDaysBefore:
        return S::_2DaysBefore();
    }
    // A reference must refer to something, so an unknown value borrows the title of `none`.
    return S::none();
}

} // namespace orvo::app
