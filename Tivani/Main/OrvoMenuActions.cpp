/*
 * Carries out the main menu's own commands through hooks that other parts of the program fill in,
 * and works out each item's enabled and checked state. That state is read from the hooks at each
 * call and not cached here, so validate must run again after the focus, the mode or the taskbar
 * preference has changed.
 */
#include "Tivani/Main/OrvoMenuActions.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace orvo::app {

OrvoMenuActions& OrvoMenuActions::shared() {
    // The instance is never deleted, so callbacks that hold a reference to it, such as the menu's,
    // stay valid until the process ends.
    static auto* instance = new OrvoMenuActions();
    return *instance;
}

void OrvoMenuActions::about() {
    if (openSettings)
        openSettings(SettingsTab::about);
}

void OrvoMenuActions::settings() {
    if (openSettings)
        openSettings(SettingsTab::general);
}

void OrvoMenuActions::updates() {
    if (checkForUpdates)
        checkForUpdates();
}

void OrvoMenuActions::terminate() {
    if (quit)
        quit();
    else
        QCoreApplication::quit();
}

void OrvoMenuActions::toggleShowInTaskbar() {
    // Needs both hooks: the new value is the opposite of the one just read, so without a reader
    // there is nothing to flip.
    if (showInTaskbar && setShowInTaskbar)
        setShowInTaskbar(!showInTaskbar());
}

void OrvoMenuActions::showAgenda() {
    if (agendaWindow.show)
        agendaWindow.show(false);
}

void OrvoMenuActions::quickEntry() {
    if (agendaWindow.show)
        agendaWindow.show(true);
}

void OrvoMenuActions::newEvent() {
    if (agendaWindow.newEvent)
        agendaWindow.newEvent();
}

void OrvoMenuActions::find() {
    if (agendaWindow.focusSearch)
        agendaWindow.focusSearch();
}

void OrvoMenuActions::setMode(const QString& mode) {
    // These names must match the ones that addViewMenu puts in its items; any other string is
    // dropped before it reaches the window.
    static const QStringList modes{QStringLiteral("day"), QStringLiteral("week"),
                                   QStringLiteral("month"), QStringLiteral("year"),
                                   QStringLiteral("list")};
    if (modes.contains(mode) && agendaWindow.setMode)
        agendaWindow.setMode(mode);
}

void OrvoMenuActions::today() {
    if (agendaWindow.today)
        agendaWindow.today();
}

void OrvoMenuActions::previous() {
    if (agendaWindow.step)
        agendaWindow.step(-1);
}

void OrvoMenuActions::next() {
    if (agendaWindow.step)
        agendaWindow.step(1);
}

QString OrvoMenuActions::helpAddress() {
    return QStringLiteral(ORVO_HELP_ADDRESS);
}

void OrvoMenuActions::help() {
    // Only a web page: an address of any other kind is never handed to the desktop.
    const QUrl address(helpAddress(), QUrl::StrictMode);
    // An empty address has no scheme and stops here. QUrl stores the scheme in lower case, so an
    // address written with HTTPS in capitals still passes.
    if (openURL && address.isValid() && address.scheme() == QLatin1String("https") &&
        !address.host().isEmpty())
        openURL(address);
}

bool OrvoMenuActions::isEditingText() {
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr)
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(focused))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focused))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focused))
        return !plain->isReadOnly();
    // A spin box holds the focus itself rather than its inner line edit, so the tests above miss
    // it.
    return qobject_cast<const QAbstractSpinBox*>(focused) != nullptr;
}

void OrvoMenuActions::validate(QAction& item) const {
    const QString action = item.objectName();
    if (action == QLatin1String("toggleShowInDock:")) {
        item.setEnabled(true);
        item.setChecked(showInTaskbar && showInTaskbar());
    } else if (action == QLatin1String("setMode:")) {
        item.setEnabled(true);
        const std::optional<QString> current =
            agendaWindow.mode ? agendaWindow.mode() : std::nullopt;
        // With no hook or no model `current` is empty, and none of the five modes is checked.
        item.setChecked(current && *current == item.data().toString());
    } else if (action == QLatin1String("today:") || action == QLatin1String("previous:") ||
               action == QLatin1String("next:")) {
        // Only for the agenda window, and never while its text is being edited: the arrows
        // then move the cursor.
        const bool active = agendaWindow.isActive && agendaWindow.isActive();
        item.setEnabled(active && !isEditingText());
    } else {
        item.setEnabled(true);
    }
}

} // namespace orvo::app
