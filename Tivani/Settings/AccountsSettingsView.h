#pragma once

#include "OrvoKit/Settings/OrvoSettingsPage.h"

#include <QUrl>

#include <functional>
#include <optional>

class QLineEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace orvo::platform {
class UserDefaults;
}

namespace orvo::app {

class AccountsSettingsViewModel;
class ClipboardProviding;

// The accounts page: what connecting Microsoft 365 takes and how Teams meetings are made
// without it; once connected, the account, its calendars, the one-minute alerts, the
// participant-photo permission and a test meeting. Beneath, the result of the last operation and the e-mail used in invitations.
// While an operation runs the page is disabled, all but the Cancel of a sign-in.
class AccountsSettingsView : public kit::OrvoSettingsPage {
    Q_OBJECT
public:
    static inline const QString inviteEmailKey = QStringLiteral("orvo.invite.email");

    struct Services {
        ClipboardProviding* clipboard = nullptr;
        // Where the invitation e-mail is kept.
        platform::UserDefaults* defaults = nullptr;
        // Opens a meeting's join link.
        std::function<void(const QUrl&)> openMeetingLink;
    };

    // The model and the services outlive the page.
    AccountsSettingsView(AccountsSettingsViewModel& model, Services services,
                         QWidget* parent = nullptr);

    QPushButton* signInButton() const { return signIn_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLineEdit* clientIdField() const { return clientId_; }
    QLineEdit* tenantField() const { return tenant_; }
    QLineEdit* inviteEmailField() const { return inviteEmail_; }
    QLabel* messageLabel() const { return message_; }
    QPushButton* openLinkButton() const { return openLink_; }
    // The part that changes with the account; disabled while the model works.
    QWidget* body() const { return body_; }

private:
    QWidget* makeHeader();
    void showAccount();
    void addSetupSections();
    void addConnectedSections();
    QWidget* makePhotosRow();
    QWidget* makeComposerSection();
    QWidget* makeCalendarsSection();
    QWidget* makeMessageSection();
    QWidget* makeInviteSection();
    void showState();
    void showCalendars();

    AccountsSettingsViewModel& model_;
    Services services_;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QWidget* calendarsHolder_ = nullptr;
    QPushButton* signIn_ = nullptr;
    QLineEdit* clientId_ = nullptr;
    QLineEdit* tenant_ = nullptr;
    QPushButton* openLink_ = nullptr;
    QWidget* messageSection_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* fallback_ = nullptr;
    std::optional<QString> shownMessage_;
    QWidget* inviteSection_ = nullptr;
    QLineEdit* inviteEmail_ = nullptr;
};

} // namespace orvo::app
