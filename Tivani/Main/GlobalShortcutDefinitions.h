#pragma once

#include "platform/shortcuts/GlobalShortcuts.h"

#include <QKeySequence>

#include <vector>

namespace orvo::app {

// The application's ten global shortcuts, by the names the main view controller acts on; only
// the agenda window and its quick entry have keys until the user sets others.
inline std::vector<platform::GlobalShortcuts::Definition> globalShortcutDefinitions() {
    const auto none = QKeySequence();
    return {
        {QStringLiteral("openAgendaWindow"), QKeySequence(QStringLiteral("Ctrl+Alt+A"))},
        {QStringLiteral("quickEntry"), QKeySequence(QStringLiteral("Ctrl+Alt+N"))},
        {QStringLiteral("showMainPopover"), none},
        {QStringLiteral("newEvent"), none},
        {QStringLiteral("newReminder"), none},
        {QStringLiteral("showNextEventPopover"), none},
        {QStringLiteral("showNextEventOptions"), none},
        {QStringLiteral("showNextReminderPopover"), none},
        {QStringLiteral("showNextReminderOptions"), none},
        {QStringLiteral("joinNextEvent"), none},
    };
}

} // namespace orvo::app
