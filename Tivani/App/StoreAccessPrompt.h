#pragma once

#include "platform/calendarstore/CalendarStore.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;

namespace orvo::app {

// The question the calendar store asks before the application first reads a kind of item:
// a dialog naming the folder, with "Allow" and "Don't Allow", that never blocks the event
// loop. Closing it counts as "Don't Allow"; the system's termination cancels it instead, and
// `ask` then throws platform::Cancelled, so that no refusal is kept that nobody gave.
class StoreAccessPrompt {
public:
    using EntityType = platform::calendarstore::EntityType;

    StoreAccessPrompt() = delete;

    // The dialog, open and not yet answered; the caller deletes it.
    static QMessageBox* open(EntityType type, const QString& folder, bool portuguese);
    static QCoro::Task<bool> ask(EntityType type, QString folder, bool portuguese);

    // The store's prompt: asks, and once events are allowed makes sure some calendar takes
    // them (a local account is added to a store that has none). `refused` (may be none) hears
    // of every refusal given in the dialog, so that no alert repeats a choice just made.
    static platform::calendarstore::CalendarStore::AccessPrompt
    forStore(QString folder,
             std::function<std::shared_ptr<platform::calendarstore::CalendarStore>()> store,
             std::function<void(EntityType)> refused = {});
};

} // namespace orvo::app
