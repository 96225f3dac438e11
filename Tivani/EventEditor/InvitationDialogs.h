#pragma once

#include "Tivani/EventEditor/InvitationPrompts.h"

#include <QPointer>
#include <QWidget>

namespace orvo::app {

// The invitation's questions as dialogs that never block the event loop. The organizer
// question is window-modal over the editor's window while it is open, application-modal on
// its own otherwise. The not-sent alert always stands on its own: the editor closes right
// after it.
class InvitationDialogs final : public InvitationPrompts {
public:
    static constexpr int fieldWidth = 260;

    explicit InvitationDialogs(QPointer<QWidget> window = nullptr);

    void setWindow(QPointer<QWidget> window) { window_ = std::move(window); }
    // The not-sent alert's heading, "Invitation not sent" unless set.
    void setNotSentTitle(QString title) { notSentTitle_ = std::move(title); }

    QCoro::Task<std::optional<QString>> askOrganizerEmail() override;
    void showNotSent(const QString& notice, bool attachFile) override;

private:
    QPointer<QWidget> window_;
    QString notSentTitle_;
};

} // namespace orvo::app
