#include "Tivani/EventEditor/EventEditorOpener.h"

#include "Tivani/EventEditor/EventEditorView.h"
#include "Tivani/EventEditor/InvitationComposer.h"
#include "Tivani/EventEditor/InvitationDialogs.h"
#include "Tivani/Windows/HostingViewModelController.h"

namespace orvo::app {

namespace {

void bringForward(QDialog& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

EventEditorOpener::EventEditorOpener(Services services) : services_(std::move(services)) {}

QDialog* EventEditorOpener::openNew(platform::Date start, const std::optional<QString>& title) {
    return present(start, std::nullopt, true, [&title](EventEditorViewModel& model) {
        if (title && !title->isEmpty())
            model.setTitle(*title);
    });
}

QDialog* EventEditorOpener::openEditing(const core::EventModel& event) {
    return present(event.start, event, false, [](EventEditorViewModel&) {});
}

QDialog* EventEditorOpener::openDuplicate(const core::EventModel& event) {
    return present(event.start, std::nullopt, false,
                   [&event](EventEditorViewModel& model) { model.applyDuplicate(event); });
}

QDialog* EventEditorOpener::present(platform::Date start, std::optional<core::EventModel> editing,
                                    bool allowsNaturalLanguage,
                                    const std::function<void(EventEditorViewModel&)>& prepare) {
    // A closed editor may still wait for its deletion: it counts as gone.
    if (openWindow_ && openWindow_->isVisible()) {
        bringForward(*openWindow_);
        return openWindow_;
    }
    EventEditorViewModel::Dependencies dependencies =
        services_.dependencies ? services_.dependencies() : EventEditorViewModel::Dependencies{};
    auto dialogs = std::make_shared<InvitationDialogs>();
    if (services_.invitationComposer)
        dependencies.invitationComposer = services_.invitationComposer(dialogs);
    auto model = std::make_shared<EventEditorViewModel>(
        start, std::move(editing), std::move(dependencies), allowsNaturalLanguage);
    if (services_.attendeeDirectory)
        model->setAttendeeDirectory(services_.attendeeDirectory());
    prepare(*model);

    // Not parented to the popover, which hides as the editor takes the focus. Deletes itself
    // once closed; nobody awaits it.
    auto* window = new HostingViewModelController<EventEditorView>(model);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setResizable(false);
    window->setWindowTitle(QString());
    dialogs->setWindow(window);

    const QPointer<QDialog> guarded(window);
    auto saved = std::make_shared<bool>(false);
    QObject::connect(model.get(), &EventEditorViewModel::isSavingChanged, window,
                     [saved, raw = model.get()] {
                         if (raw->isSaving())
                             *saved = true;
                     });
    model->setOnCloseConfirmed([guarded] {
        // accept() closes without asking the model again.
        if (guarded)
            guarded->accept();
    });
    QObject::connect(window, &QDialog::finished, window, [saved, onSaved = services_.onSaved] {
        if (*saved && onSaved)
            onSaved();
    });

    // QDialog::open() would make it modal to a parent it does not have; show() keeps the
    // modality set here and, unlike exec(), runs no nested event loop.
    window->setWindowModality(Qt::ApplicationModal);
    openWindow_ = window;
    bringForward(*window);
    return window;
}

} // namespace orvo::app
