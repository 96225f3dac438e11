/*
 * Wires the accounts page to the running application. Small adapters give the model the narrow
 * interfaces it expects over the shared sign-in, source and store, and Parts keeps them together
 * with the model. The constructor builds the adapters and the configuration, then the model that
 * points at them, then the page that refers to the model; teardown starts from the page. A shared
 * object that is absent leaves its adapter null, and the model receives that null.
 */
#include "Tivani/Settings/AccountsSettingsPane.h"

#include "Tivani/App/PreferencesMicrosoftSettings.h"
#include "Tivani/MeetingNotifications/MeetingNotificationPreference.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Settings/AccountCalendarSource.h"
#include "Tivani/Settings/AccountSignIn.h"
#include "Tivani/Settings/AccountsSettingsView.h"
#include "Tivani/Settings/AccountsSettingsViewModel.h"
#include "Tivani/Settings/TestMeetingCreating.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAccountObservable.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"
#include "RoridoDizi/Store/AgendaStore.h"
#include "platform/rx/Map.h"

#include <QVBoxLayout>

namespace orvo::app {
namespace {

// Shares ownership of the sign-in, which therefore lives at least as long as this adapter. The
// task returned by signIn is the one MicrosoftAuth made, so its errors reach the caller unchanged.
class LiveSignIn final : public AccountSignIn {
public:
    explicit LiveSignIn(std::shared_ptr<core::MicrosoftAuth> auth) : auth_(std::move(auth)) {}

    std::optional<core::MicrosoftAccount> account() const override {
        // isSignedIn decides: while it is false the answer is none, whatever account() would give.
        return auth_->isSignedIn() ? auth_->account() : std::nullopt;
    }
    QCoro::Task<core::MicrosoftAccount> signIn() override { return auth_->signIn(); }
    void cancelSignIn() override { auth_->cancelSignIn(); }
    void signOut() override { auth_->signOut(); }
    std::optional<QString> storageErrorDescription() const override {
        return auth_->storageErrorDescription();
    }
    platform::rx::Observable<std::optional<core::MicrosoftAccount>>
    accountChanges() const override {
        // The stream carries whole statuses, while the interface promises the account alone, so
        // the rest is dropped here.
        return core::accountObservable(auth_.get()) |
               platform::rx::map([](const core::MicrosoftAccountStatus& status) {
                   return status.account;
               });
    }

private:
    std::shared_ptr<core::MicrosoftAuth> auth_;
};

// Shares ownership of the source and leaves to it whether a read is answered from a cache.
class LiveCalendars final : public AccountCalendarSource {
public:
    explicit LiveCalendars(std::shared_ptr<core::MicrosoftSource> source)
        : source_(std::move(source)) {}

    void invalidate() override { source_->invalidate(); }
    QCoro::Task<std::vector<core::GraphCalendar>> graphCalendars() override {
        return source_->graphCalendars();
    }

private:
    std::shared_ptr<core::MicrosoftSource> source_;
};

class LiveMeetings final : public TestMeetingCreating {
public:
    explicit LiveMeetings(std::shared_ptr<core::AgendaStore> store) : store_(std::move(store)) {}

    QCoro::Task<core::MeetingResult> createEvent(core::MeetingDraft draft) override {
        // The draft arrives by value and is moved on, which spares a second copy.
        return store_->createEvent(std::move(draft));
    }

private:
    std::shared_ptr<core::AgendaStore> store_;
};

} // namespace

// Declared in the order they are needed; the model goes first when the pane does.
struct AccountsSettingsPane::Parts {
    std::unique_ptr<LiveSignIn> signIn;
    std::unique_ptr<LiveCalendars> calendars;
    std::unique_ptr<LiveMeetings> meetings;
    std::unique_ptr<core::MicrosoftConfig> config;
    std::unique_ptr<AccountsSettingsViewModel> model;
};

AccountsSettingsPane::AccountsSettingsPane(Environment environment, QWidget* parent)
    : QWidget(parent), parts_(std::make_unique<Parts>()) {
    if (environment.auth) {
        parts_->signIn = std::make_unique<LiveSignIn>(environment.auth);
        // The keyring may have been unlocked since the sign-in last tried it.
        environment.auth->retryKeyring();
    }
    if (environment.source)
        parts_->calendars = std::make_unique<LiveCalendars>(environment.source);
    if (environment.store)
        parts_->meetings = std::make_unique<LiveMeetings>(environment.store);
    // The storage is dereferenced without a test, which is why the environment requires it.
    parts_->config = std::make_unique<core::MicrosoftConfig>(
        std::make_shared<PreferencesMicrosoftSettings>(*environment.storage));

    AccountsSettingsViewModel::Services services;
    // The model only borrows these: Parts owns the objects, and get() on an empty unique_ptr gives
    // the null that stands for an absent service.
    services.auth = parts_->signIn.get();
    services.provider = parts_->calendars.get();
    services.store = parts_->meetings.get();
    services.config = parts_->config.get();
    services.defaults = environment.storage;
    services.photos = environment.photos;
    services.notificationsDidChange = &MeetingNotificationPreference::didChange();
    parts_->model = std::make_unique<AccountsSettingsViewModel>(std::move(services));

    AccountsSettingsView::Services pageServices;
    pageServices.clipboard = environment.clipboard;
    pageServices.defaults = environment.storage;
    pageServices.openMeetingLink = std::move(environment.openMeetingLink);
    page_ = new AccountsSettingsView(*parts_->model, std::move(pageServices), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

// Left to QWidget, the page would go in the base destructor, after parts_ and the model in it.
// Deleting it here also takes it off the parent's list of children, so it is not deleted twice.
AccountsSettingsPane::~AccountsSettingsPane() {
    // The page reads the model until it goes.
    delete page_;
}

} // namespace orvo::app
