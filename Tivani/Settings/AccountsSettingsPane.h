#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvo::core {
class AgendaStore;
class MicrosoftAuth;
class MicrosoftSource;
} // namespace orvo::core

namespace orvo::app {

class AccountsSettingsView;
class AccountsSettingsViewModel;
class ClipboardProviding;
class LocalStorageProvider;
class PeoplePhotos;

// The accounts tab as the settings window shows it: the page over its model, the model over
// the application's Microsoft sign-in, source and agenda store (each may be absent: then the
// page offers the setup only and its operations do nothing).
class AccountsSettingsPane : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::shared_ptr<core::MicrosoftAuth> auth;
        std::shared_ptr<core::MicrosoftSource> source;
        std::shared_ptr<core::AgendaStore> store;
        // Required.
        LocalStorageProvider* storage = nullptr;
        ClipboardProviding* clipboard = nullptr;
        std::function<void(const QUrl&)> openMeetingLink;
        // The participant-photo permission; absent: no photos row.
        PeoplePhotos* photos = nullptr;
    };

    explicit AccountsSettingsPane(Environment environment, QWidget* parent = nullptr);
    ~AccountsSettingsPane() override;

    AccountsSettingsView* page() const { return page_; }

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    AccountsSettingsView* page_ = nullptr;
};

} // namespace orvo::app
