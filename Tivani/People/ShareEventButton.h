#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>

namespace orvo::app {

class ClipboardProviding;
class InvitationComposer;
class WorkspaceServiceProviding;

// "Share" with a menu under it (the desktop may not tell where the pointer is): Copy puts the
// event's summary on the clipboard, E-mail opens a mail with the summary and the event's
// iCalendar file attached, Save as… writes the iCalendar file where the user chooses. Every
// share makes a new UID. An entry whose service is missing is not offered.
class ShareEventButton final : public QPushButton {
    Q_OBJECT

public:
    struct Services {
        ClipboardProviding* clipboard = nullptr;
        std::shared_ptr<InvitationComposer> mail;
        // The path chosen for the suggested file name, asked over `parent` (none: on its own);
        // empty when the user cancelled.
        std::function<QCoro::Task<QString>(QWidget* parent, QString suggestedName)> askSavePath =
            askSavePathInDialog;
        std::function<platform::Date()> now = [] { return platform::Date::now(); };
        // None: the user's calendar at the moment of sharing.
        std::optional<platform::Calendar> calendar;
    };

    ShareEventButton(core::EventModel event, Services services, QWidget* parent = nullptr);

    // The desktop's clipboard, its e-mail composer (a "mailto:" link through `workspace` when
    // none takes the file) and the file dialog. Needs the application object.
    static Services desktopServices(std::shared_ptr<WorkspaceServiceProviding> workspace = nullptr);

    // The file name for an event title: "/" becomes "-", control characters go, spaces at
    // both ends go, at most `maxTitleLength` characters stay; "evento" when nothing is left.
    static QString fileName(const QString& title);
    static constexpr int maxTitleLength = 100;

    QString summary() const;
    QString ics() const;

    void copy();
    void email();
    // Asks where to save and writes the file there; false when cancelled or not written. The
    // file is written even when the button has gone meanwhile.
    QCoro::Task<bool> saveAs();

    // The file dialog, without a nested event loop.
    static QCoro::Task<QString> askSavePathInDialog(QWidget* parent, QString suggestedName);

private:
    platform::Calendar calendar() const;
    // The window the file dialog is modal to: the one showing the button unless that is a
    // popover; none then.
    QWidget* dialogParent() const;

    core::EventModel event_;
    Services services_;
};

} // namespace orvo::app
