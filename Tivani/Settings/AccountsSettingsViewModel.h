#pragma once

#include "RoridoDizi/Meetings/MeetingComposer.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishRelay.h"
#include "platform/rx/Unit.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::core {
class MicrosoftConfig;
}

namespace orvo::platform {
class UserDefaults;
}

namespace orvo::app {

class AccountCalendarSource;
class AccountSignIn;
class PeoplePhotos;
class TestMeetingCreating;

// The accounts page's state and operations: the Microsoft 365 configuration being edited,
// the connected account and its calendars, one busy flag and one result line. The account
// follows the sign-in wherever it changes. Main thread only; work in flight ends quietly when
// the model is gone.
class AccountsSettingsViewModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        // Each may be absent (no Microsoft side): what needs it is then skipped.
        AccountSignIn* auth = nullptr;
        AccountCalendarSource* provider = nullptr;
        TestMeetingCreating* store = nullptr;
        // Required: the configuration, the preferences and where the meeting notifications
        // hear of their switch.
        core::MicrosoftConfig* config = nullptr;
        platform::UserDefaults* defaults = nullptr;
        const platform::rx::PublishRelay<platform::rx::Unit>* notificationsDidChange = nullptr;
        // The participant-photo permission; absent: the page offers no photos row.
        PeoplePhotos* photos = nullptr;
        std::function<platform::Date()> now = &platform::Date::now;
        platform::Calendar calendar = platform::Calendar::current();
    };

    explicit AccountsSettingsViewModel(Services services, QObject* parent = nullptr);
    ~AccountsSettingsViewModel() override;

    const QString& clientId() const { return clientId_; }
    void setClientId(const QString& clientId) { clientId_ = clientId; }
    const QString& tenant() const { return tenant_; }
    void setTenant(const QString& tenant) { tenant_ = tenant; }
    core::MeetingComposer composer() const { return composer_; }
    // Stored at once.
    void setComposer(core::MeetingComposer composer);
    bool meetingNotificationsEnabled() const { return meetingNotificationsEnabled_; }
    // Stored and announced when it changes.
    void setMeetingNotificationsEnabled(bool enabled);

    const std::optional<core::MicrosoftAccount>& account() const { return account_; }
    const std::vector<core::GraphCalendar>& calendars() const { return calendars_; }
    bool isWorking() const { return isWorking_; }
    const std::optional<QString>& message() const { return message_; }
    bool isError() const { return isError_; }
    const std::optional<QUrl>& testJoinURL() const { return testJoinURL_; }
    bool showsOutlookFallback() const { return showsOutlookFallback_; }
    // Whether a sign-in can start from what was typed: a client id that is not blank.
    bool canSignIn() const;

    // Stores the trimmed client id and tenant; refuses (with a message, storing nothing) a
    // client id that is not a GUID or a tenant that is neither a GUID, a domain name nor one
    // of "organizations", "common", "consumers". True when stored.
    bool saveConfiguration();
    // The browser sign-in, with the busy flag; then the calendars and the result line.
    void signIn();
    // Ends the browser's wait; the sign-in then ends as cancelled, without a message.
    void cancelSignIn();
    void signOut();
    // Reloads the calendars; a failure goes to the result line and keeps the old list. A
    // load that ends after the account changed is dropped.
    QCoro::Task<void> loadCalendars();
    // A 15-minute Teams meeting in the default calendar at the first whole hour more than an
    // hour away, with the busy flag.
    void createTestMeeting();

    // The participant-photo permission as the page shows it.
    enum class PhotosState { granted, declined, askable };
    PeoplePhotos* photos() const { return services_.photos; }
    // Read afresh from the photos each time; none without them.
    std::optional<PhotosState> photosState() const;
    // Asks for the permission; the photos report their progress themselves.
    void requestPhotos();

    // The start of the test meeting for the given moment.
    static platform::Date testMeetingStart(platform::Date now, const platform::Calendar& calendar);

Q_SIGNALS:
    void accountChanged();
    void calendarsChanged();
    // The busy flag, the result line, the join link or the fallback line changed.
    void stateChanged();

private:
    using Operation = std::function<QCoro::Task<void>(QPointer<AccountsSettingsViewModel>)>;
    static QCoro::Task<void> run(QPointer<AccountsSettingsViewModel> self, Operation operation);
    static QCoro::Task<void> load(QPointer<AccountsSettingsViewModel> self);
    static QCoro::Task<void> signInOperation(QPointer<AccountsSettingsViewModel> self);
    static QCoro::Task<void> testMeetingOperation(QPointer<AccountsSettingsViewModel> self);

    void followAccount();
    void setAccount(std::optional<core::MicrosoftAccount> account);
    void setCalendars(std::vector<core::GraphCalendar> calendars);
    void setMessage(std::optional<QString> message, bool isError);
    void setWorking(bool working);

    Services services_;
    QString clientId_;
    QString tenant_;
    core::MeetingComposer composer_ = core::MeetingComposer::defaultComposer;
    bool meetingNotificationsEnabled_ = true;
    std::optional<core::MicrosoftAccount> account_;
    std::vector<core::GraphCalendar> calendars_;
    bool isWorking_ = false;
    std::optional<QString> message_;
    bool isError_ = false;
    std::optional<QUrl> testJoinURL_;
    bool showsOutlookFallback_ = false;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
