#pragma once

#include "Tivani/EventEditor/InvitationPrompts.h"

#include <QPointer>
#include <QWidget>

namespace orvo::app {

// The invitation's questions as dialogs that never block the event loop: over the editor's
// window (window-modal) while it is open, on their own (application-modal) once it closed.
class InvitationDialogs final : public InvitationPrompts {
public:
    static constexpr int fieldWidth = 260;

    explicit InvitationDialogs(QPointer<QWidget> window = nullptr) : window_(std::move(window)) {}

    void setWindow(QPointer<QWidget> window) { window_ = std::move(window); }

    QCoro::Task<std::optional<QString>> askOrganizerEmail() override;
    void showNotSent(const QString& notice, bool attachFile) override;

private:
    QPointer<QWidget> window_;
};

} // namespace orvo::app
