#pragma once

#include "Tivani/CalendarService/PrivacyEntity.h"

#include <QString>

namespace orvo::app {

// What the user chose in the alert about a missing permission.
struct AccessAlertAnswer {
    bool openSettings = false;
    // The alert's "do not show again" box was ticked.
    bool suppress = false;

    friend bool operator==(const AccessAlertAnswer&, const AccessAlertAnswer&) = default;
};

// The calendar-access guide's windows. Main thread only.
class AccessAlertPresenting {
public:
    virtual ~AccessAlertPresenting() = default;

    // Shows the modal alert about the missing permission and answers once it is closed.
    virtual AccessAlertAnswer present(PrivacyEntity entity) = 0;
    // Shows that the user's answer about access could not be kept, with the reason, and
    // returns once it is closed.
    virtual void presentFailure(const QString& message) = 0;
    // Closes the application's open popovers, before the settings come forward.
    virtual void closePopovers() = 0;
};

} // namespace orvo::app
