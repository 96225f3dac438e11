// The accounts page's model over a scripted sign-in, calendar list and store: what each
// operation leaves to show, the configuration it refuses, and work that ends too late.
#include "Tivani/ClipboardProvider.h"
#include "Tivani/People/PeoplePhotos.h"
#include "Tivani/Settings/AccountCalendarSource.h"
#include "Tivani/Settings/AccountsSettingsView.h"
#include "Tivani/Settings/AccountSignIn.h"
#include "Tivani/Settings/AccountsSettingsViewModel.h"
#include "Tivani/Settings/TestMeetingCreating.h"
#include "tests/Tivani/Settings/AccountFakes.h"
#include "tests/Tivani/Settings/SettingsFakes.h"
#include "tests/fakes/FakeGate.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "RoridoDizi/Microsoft/Photos/PersonPhotoCache.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace orvo::app {
namespace {

using core::GraphCalendar;
using core::MicrosoftAccount;
using core::MicrosoftAuthError;
using test::ana;
using test::bia;
using test::calendar;
using test::MapSettings;
using test::RecordingStore;
using test::ScriptedCalendars;
using test::ScriptedSignIn;

// The model gets plain pointers to these members, so it must be destroyed before the fixture.
// Tests ensure this by holding it in a local variable.
struct AccountsModel : ::testing::Test {
    ScriptedSignIn auth;
    ScriptedCalendars source;
    RecordingStore store;
    // Shared with config below, so a test can look in the map to see what saving the configuration
    // wrote.
    std::shared_ptr<MapSettings> settings = std::make_shared<MapSettings>();
    core::MicrosoftConfig config{settings, core::MicrosoftConfig::identityPlatformRoot(),
                                 std::nullopt};
    platform::InMemoryUserDefaults defaults;
    platform::rx::PublishRelay<platform::rx::Unit> notificationsChanged;
    platform::Date now = test::fixedNow;
    // Null unless a test sets it. That has to happen before make(), which hands over the pointer
    // as it is at that moment.
    std::unique_ptr<PeoplePhotos> photos;

    std::unique_ptr<AccountsSettingsViewModel> make() {
        AccountsSettingsViewModel::Services services;
        services.auth = &auth;
        services.provider = &source;
        services.store = &store;
        services.config = &config;
        services.defaults = &defaults;
        services.notificationsDidChange = &notificationsChanged;
        services.photos = photos.get();
        // Reads the fixture's now at each call, not its value when the model was made.
        services.now = [this] { return now; };
        services.calendar = test::calendarIn("en_US");
        return std::make_unique<AccountsSettingsViewModel>(std::move(services));
    }

    // Lets work that was waiting on a gate run to its end. Call it after opening a gate and before
    // checking the outcome.
    static void settle() { QCoreApplication::processEvents(); }

    // Goes the way a user does: save the configuration, sign in, let the browser answer. The
    // calendars are loaded by the time it returns, so script the source before calling it.
    std::unique_ptr<AccountsSettingsViewModel> signedIn() {
        auto model = make();
        model->setClientId(QStringLiteral("11111111-2222-3333-4444-555555555555"));
        EXPECT_TRUE(model->saveConfiguration());
        model->signIn();
        auth.browser->open();
        settle();
        return model;
    }
};

TEST_F(AccountsModel, SignInIsBusyUntilTheBrowserAnswersThenListsTheCalendars) {
    source.calendars = {calendar("a", "Calendar", true), calendar("b", "Team")};
    auto model = make();
    // The space in front and the newline behind must be gone from the stored id.
    model->setClientId(QStringLiteral(" 11111111-2222-3333-4444-555555555555\n"));
    ASSERT_TRUE(model->saveConfiguration());
    EXPECT_EQ(config.clientId(), QStringLiteral("11111111-2222-3333-4444-555555555555"));
    model->signIn();
    // The gate is still closed: signIn has returned, but the sign-in itself is waiting and there
    // is no account yet.
    EXPECT_TRUE(model->isWorking());
    EXPECT_FALSE(model->account());

    auth.browser->open();
    settle();
    EXPECT_FALSE(model->isWorking());
    EXPECT_EQ(model->account(), ana);
    EXPECT_EQ(model->calendars().size(), 2u);
    EXPECT_EQ(model->message(), QStringLiteral("Connected as ana@contoso.com."));
    EXPECT_FALSE(model->isError());
}

TEST_F(AccountsModel, EachWayASignInEndsLeavesItsOwnMessage) {
    struct Case {
        const char* name;
        // Prepares the fake before the sign-in starts; left empty for the case that only cancels.
        std::function<void(ScriptedSignIn&)> script;
        bool cancel;
        bool hasMessage;
        bool isError;
        // Whether the page offers its Outlook fallback. Only the missing admin consent does so
        // among these cases.
        bool fallback;
    };
    const Case cases[] = {
        {"cancelled from the page", {}, true, false, false, false},
        {"admin consent", [](ScriptedSignIn& signIn) {
             signIn.failure = std::make_exception_ptr(MicrosoftAuthError::consentRequired("x"));
         }, false, true, true, true},
        {"server error", [](ScriptedSignIn& signIn) {
             signIn.failure = std::make_exception_ptr(MicrosoftAuthError::server("down"));
         }, false, true, true, false},
        {"keyring did not keep it", [](ScriptedSignIn& signIn) {
             // This sign-in succeeds and the fake accepts the account; only the storage reports
             // trouble. That still has to show as an error and not as a plain success.
             signIn.storageError = QStringLiteral("The keyring is locked.");
         }, false, true, true, false},
    };
    for (const Case& each : cases) {
        // A new fake for each case, because a cancelled flag or an account from one case would
        // decide the next.
        ScriptedSignIn fresh;
        // Calling an empty std::function throws, so the case without a script is skipped here.
        if (each.script)
            each.script(fresh);
        AccountsSettingsViewModel::Services services;
        services.auth = &fresh;
        services.config = &config;
        services.defaults = &defaults;
        services.notificationsDidChange = &notificationsChanged;
        AccountsSettingsViewModel model(std::move(services));
        model.signIn();
        // Cancelling opens the gate by itself, so each case opens it exactly one way.
        if (each.cancel)
            model.cancelSignIn();
        else
            fresh.browser->open();
        settle();
        EXPECT_FALSE(model.isWorking()) << each.name;
        EXPECT_EQ(model.message().has_value(), each.hasMessage) << each.name;
        // Without a message there is nothing for isError to describe, so the cancelled case leaves
        // it unchecked.
        if (each.hasMessage) {
            EXPECT_EQ(model.isError(), each.isError) << each.name;
        }
        EXPECT_EQ(model.showsOutlookFallback(), each.fallback) << each.name;
    }
}

TEST_F(AccountsModel, AConfigurationThatIsNeitherGuidNorTenantIsRefusedAndNothingStored) {
    struct Case {
        const char* clientId;
        const char* tenant;
        bool stored;
    };
    // The tenant may be empty, a domain, a word such as "consumers" or a GUID. One with a slash or
    // a question mark is refused, as it could change the address it becomes part of. A client id
    // of just a newline is no GUID either.
    const Case cases[] = {
        {"11111111-2222-3333-4444-555555555555", "", true},
        {"11111111-2222-3333-4444-555555555555", "contoso.onmicrosoft.com", true},
        {"11111111-2222-3333-4444-555555555555", "consumers", true},
        {"11111111-2222-3333-4444-555555555555", "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee", true},
        {"not-a-guid", "", false},
        {"\n", "", false},
        {"11111111-2222-3333-4444-555555555555", "contoso/../common", false},
        {"11111111-2222-3333-4444-555555555555", "organizations?x=1", false},
    };
    for (const Case& each : cases) {
        // Emptied for each case, so that an empty map afterwards means this case stored nothing.
        settings->values.clear();
        auto model = make();
        model->setClientId(QString::fromLatin1(each.clientId));
        model->setTenant(QString::fromLatin1(each.tenant));
        EXPECT_EQ(model->saveConfiguration(), each.stored) << each.clientId << " " << each.tenant;
        // Refusal is all or nothing: in the last two cases the client id is valid, yet it may not
        // be stored when the tenant is refused.
        EXPECT_EQ(settings->values.empty(), !each.stored) << each.clientId << " " << each.tenant;
        if (!each.stored) {
            EXPECT_TRUE(model->isError() && model->message()) << each.clientId;
        }
    }
}

TEST_F(AccountsModel, SignOutForgetsTheCalendarsAndTheTestLink) {
    source.calendars = {calendar("a", "Calendar", true)};
    // Gives the test meeting a link, so that there is one to forget on signing out.
    store.result.joinURL = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/x"));
    auto model = signedIn();
    model->createTestMeeting();
    settle();
    ASSERT_TRUE(model->testJoinURL());

    model->signOut();
    EXPECT_FALSE(model->account());
    EXPECT_TRUE(model->calendars().empty());
    EXPECT_FALSE(model->testJoinURL());
    EXPECT_EQ(model->message(), QStringLiteral("Account disconnected."));
    EXPECT_FALSE(model->isError());
}

TEST_F(AccountsModel, TheTestMeetingStartsAtTheFirstWholeHourMoreThanAnHourAway) {
    // Counts from a midnight in UTC: the base is 20,468 whole days of 86,400 seconds.
    const auto at = [](int hour, int minute) {
        return platform::Date::fromSecondsSince1970(1'768'435'200 + hour * 3600 + minute * 60);
    };
    struct Case {
        int hour, minute, startHour;
    };
    // Add an hour, then go up to the next whole one: 10:20 gives 11:20 and then 12:00, 10:59 gives
    // 11:59 and then 12:00, 11:01 gives 12:01 and then 13:00.
    for (const Case each : {Case{10, 20, 12}, Case{10, 59, 12}, Case{11, 1, 13}})
        EXPECT_EQ(AccountsSettingsViewModel::testMeetingStart(at(each.hour, each.minute),
                                                              test::calendarIn("en_US")),
                  at(each.startHour, 0))
            << each.hour << ":" << each.minute;
}

TEST_F(AccountsModel, TheTestMeetingGoesToTheDefaultCalendarAndSaysWhenNoLinkCameBack) {
    // The default calendar comes second, so taking simply the first of the list would fail.
    source.calendars = {calendar("a", "Birthdays"), calendar("b", "Calendar", true)};
    auto model = signedIn();
    model->createTestMeeting();
    settle();
    ASSERT_EQ(store.drafts.size(), 1u);
    // The draft names the calendar by its id with "ms:" in front, not by the bare id that the
    // source lists.
    EXPECT_EQ(store.drafts[0].calendarId, QStringLiteral("ms:b"));
    EXPECT_TRUE(store.drafts[0].isTeamsMeeting);
    // 900 seconds, a meeting of a quarter of an hour.
    EXPECT_EQ(store.drafts[0].end.secondsSince1970() - store.drafts[0].start.secondsSince1970(),
              900);
    // The scripted result has no join link. The meeting was asked for, but without a link the
    // outcome is shown as an error.
    EXPECT_FALSE(model->testJoinURL());
    EXPECT_TRUE(model->isError());

    // The model still shows two calendars from signing in. The message expected below means that
    // creating a meeting asks the source again and does not rely on that list.
    source.calendars = {};
    model->createTestMeeting();
    settle();
    EXPECT_EQ(model->message(), QStringLiteral("No calendar found."));
}

TEST_F(AccountsModel, ALateCalendarListOfASignedOutAccountIsDropped) {
    // Someone is signed in before the model exists, so no sign-in is needed to get to the calendar
    // list.
    auth.current.accept(bia);
    source.calendars = {calendar("old", "Bia's")};
    // A closed gate, put in place before make(), holds a list asked for bia's account until after
    // the sign-out. When it then arrives, it belongs to nobody and must not be shown.
    source.answer = std::make_shared<test::FakeGate>();
    const auto late = source.answer;
    auto model = make();
    ASSERT_EQ(model->account(), bia);
    model->signOut();
    late->open();
    settle();
    EXPECT_TRUE(model->calendars().empty());
}

TEST_F(AccountsModel, AFailedReloadKeepsTheListAndSaysWhy) {
    source.calendars = {calendar("a", "Calendar", true)};
    auto model = signedIn();
    ASSERT_EQ(model->calendars().size(), 1u);
    // Set after the first load, so there is a list to keep when the second load fails.
    source.failure = std::make_exception_ptr(Error(QStringLiteral("Graph is down.")));
    // Awaits the reload directly. The failure must end up in the message; thrown from the task, it
    // would come out of waitFor and fail the test.
    QCoro::waitFor(model->loadCalendars());
    EXPECT_EQ(model->calendars().size(), 1u);
    EXPECT_EQ(model->message(), QStringLiteral("Graph is down."));
    EXPECT_TRUE(model->isError());
}

TEST_F(AccountsModel, TheNotificationSwitchWritesAndAnnouncesOnlyChanges) {
    auto model = make();
    int announced = 0;
    auto subscription =
        notificationsChanged.asObservable().subscribe([&](platform::rx::Unit) { ++announced; });
    // Notifications count as enabled while nothing is stored, so switching them on changes nothing
    // and is not announced.
    model->setMeetingNotificationsEnabled(true);
    EXPECT_EQ(announced, 0);
    model->setMeetingNotificationsEnabled(false);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(defaults.boolean(QStringLiteral("orvo.meetingNotifications.enabled")));
}

// The model is destroyed while its sign-in waits for the browser, then the gate opens. The fake
// belongs to the fixture and is still alive, so what is tested is that the resumed work does not
// touch the model. Reaching the end without a crash is the whole check.
TEST_F(AccountsModel, TasksThatOutliveTheModelEndQuietly) {
    auto model = make();
    model->signIn();
    model.reset();
    auth.browser->open();
    settle();
    SUCCEED();
}

} // namespace
} // namespace orvo::app

// The page over the same stand-ins.
namespace orvo::app {
namespace {

class CopiedText final : public ClipboardProviding {
public:
    void setText(const QString& text) override { copied = text; }
    QString copied;
};

// Adds what the page needs beyond the model: a clipboard that keeps the last text and a list of
// the addresses it asks to open.
struct AccountsPage : AccountsModel {
    CopiedText clipboard;
    std::vector<QUrl> opened;

    // The view refers to the model and to this fixture. Declare the model before the view in a
    // test, so that the view is destroyed first.
    std::unique_ptr<AccountsSettingsView> page(AccountsSettingsViewModel& model) {
        return std::make_unique<AccountsSettingsView>(
            model, AccountsSettingsView::Services{&clipboard, &defaults, [this](const QUrl& url) {
                                                      opened.push_back(url);
                                                  }});
    }
};

TEST_F(AccountsPage, WhileTheBrowserIsOutOnlyCancelWorks) {
    auto model = make();
    auto view = page(*model);
    view->clientIdField()->setText(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    // setText does not emit textEdited, which Qt sends only for edits by the user, so the signal
    // is sent by hand to make the page take over the text.
    Q_EMIT view->clientIdField()->textEdited(view->clientIdField()->text());
    view->signInButton()->click();
    EXPECT_FALSE(view->body()->isEnabled());
    // isEnabledTo also counts disabled parents up to the view, so this holds although the field
    // itself was not switched off.
    EXPECT_FALSE(view->inviteEmailField()->isEnabledTo(view.get()));
    // The view is never shown in this test, so isVisible would be false throughout; isHidden tells
    // whether the page itself hid the button.
    EXPECT_FALSE(view->cancelButton()->isHidden());
    // Cancel has to sit outside the disabled body, or the sign-in could not be stopped.
    EXPECT_TRUE(view->cancelButton()->isEnabledTo(view.get()));

    view->cancelButton()->click();
    // Cancelling has opened the gate; the page is usable again once the waiting sign-in has run to
    // its end.
    settle();
    EXPECT_TRUE(view->body()->isEnabled());
    EXPECT_TRUE(view->cancelButton()->isHidden());
    EXPECT_TRUE(view->messageLabel()->isHidden());
    EXPECT_FALSE(model->account());
}

// On a page scrolled down to the sign-in button, the progress and Cancel (at the top) come
// into sight when the sign-in starts, and its error when it fails.
TEST_F(AccountsPage, WhatASignInShowsComesIntoSight) {
    auth.failure = std::make_exception_ptr(MicrosoftAuthError::server("down"));
    auto model = make();
    auto view = page(*model);
    // So low that the page has to scroll, which the whole test depends on.
    view->resize(520, 260);
    view->show();
    settle();
    // Maps the widget's rectangle into the viewport and requires all of it to be inside; a partly
    // visible widget does not count.
    const auto inSight = [&view](QWidget* widget) {
        const QRect place(widget->mapTo(view->viewport(), QPoint(0, 0)), widget->size());
        return view->viewport()->rect().contains(place);
    };
    view->clientIdField()->setText(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    Q_EMIT view->clientIdField()->textEdited(view->clientIdField()->text());
    view->ensureWidgetVisible(view->signInButton());
    settle();
    // Checks the starting point: were Cancel already in sight, the test would prove nothing.
    ASSERT_FALSE(inSight(view->cancelButton())) << "the page is scrolled down";

    view->signInButton()->click();
    EXPECT_TRUE(inSight(view->cancelButton()));
    // Scrolls down again, so that the error has to bring itself into sight and does not profit
    // from the earlier scrolling.
    view->ensureWidgetVisible(view->signInButton());
    auth.browser->open();
    settle();
    ASSERT_FALSE(view->messageLabel()->isHidden());
    EXPECT_TRUE(inSight(view->messageLabel()));
}

TEST_F(AccountsPage, TheSignInButtonWaitsForAClientId) {
    auto model = make();
    auto view = page(*model);
    struct Case {
        const char* typed;
        bool enabled;
    };
    // Spaces do not count as an id, but a newline does enable the button. Saving is the stricter
    // check: the configuration test refuses a client id of "\n".
    for (const Case each : {Case{"", false}, Case{"   ", false}, Case{"\n", true}, Case{"a", true}}) {
        view->clientIdField()->setText(QString::fromLatin1(each.typed));
        // Sends the text as typed and not as the field gives it back, so the page sees the newline
        // whatever the field makes of it.
        Q_EMIT view->clientIdField()->textEdited(QString::fromLatin1(each.typed));
        EXPECT_EQ(view->signInButton()->isEnabled(), each.enabled) << '"' << each.typed << '"';
    }
}

TEST_F(AccountsPage, CopyPutsTheRedirectAddressAndTheInvitationIsKeptAsTyped) {
    auto model = make();
    auto view = page(*model);
    QPushButton* copy = nullptr;
    // The copy button is found by its tooltip, which is the redirect address itself. Changing that
    // tooltip breaks this search.
    for (auto* button : view->findChildren<QPushButton*>())
        if (button->toolTip() == core::MicrosoftConfig::redirectURIForRegistration)
            copy = button;
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_EQ(clipboard.copied, QStringLiteral("http://127.0.0.1/auth"));

    // Real key presses, unlike setText, emit textEdited by themselves. The leading space must
    // survive: the invitation address is stored as typed, while the client id is trimmed.
    QTest::keyClicks(view->inviteEmailField(), QStringLiteral(" me@x.com"));
    EXPECT_EQ(defaults.string(AccountsSettingsView::inviteEmailKey), QStringLiteral(" me@x.com"));
}

TEST_F(AccountsPage, OpenLinkAppearsAfterATestWithALinkAndGoesWithTheAccount) {
    source.calendars = {calendar("a", "Calendar", true)};
    store.result.joinURL = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/x"));
    auto model = signedIn();
    auto view = page(*model);
    ASSERT_NE(view->openLinkButton(), nullptr);
    // With an account the button exists from the start but stays hidden until a test meeting has
    // brought a link.
    EXPECT_TRUE(view->openLinkButton()->isHidden());
    model->createTestMeeting();
    settle();
    ASSERT_FALSE(view->openLinkButton()->isHidden());
    view->openLinkButton()->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), store.result.joinURL->toString());

    model->signOut();
    // After signing out the button is gone altogether, not just hidden, and the sign-in button is
    // back. Do not keep a pointer to either across a change of account.
    EXPECT_EQ(view->openLinkButton(), nullptr);
    EXPECT_NE(view->signInButton(), nullptr);
}

// The photos row follows the permission: "Show photos" while it can be asked, the refusal
// and "Ask again" once declined, and "Show photos" again after that.
TEST_F(AccountsPage, ThePhotosRowOffersTheRequestAgainAfterARefusal) {
    // Has to be set before signedIn(), because make() passes the pointer on and a model made
    // earlier would have no photos.
    photos = std::make_unique<PeoplePhotos>(
        std::make_shared<core::PersonPhotoCache>(std::nullopt, PeoplePhotos::cacheTimeToLive,
                                                 PeoplePhotos::cacheMemoryEntries),
        defaults, nullptr);
    auto refuse = std::make_shared<test::FakeGate>();
    PeoplePhotos::Auth refusing;
    refusing.isSignedIn = [] { return true; };
    refusing.account = [] { return std::optional<MicrosoftAccount>(ana); };
    // No scope has been granted although someone is signed in, so the permission can still be
    // asked for.
    refusing.grantedScopes = [] { return QStringList(); };
    // Waits until the test opens the gate, then ends as a refusal. A coroutine lambda reads its
    // captures from the lambda object, not from its own frame, so that object must stay alive
    // during the wait.
    refusing.signIn = [refuse](QStringList) -> QCoro::Task<void> {
        co_await test::FakeGate::pass(refuse);
        throw MicrosoftAuthError::cancelled();
    };
    photos->setAuth(refusing);
    auto model = signedIn();
    auto view = page(*model);
    // Searches hidden buttons as well and returns null if none has the text.
    const auto button = [&view](const char* text) -> QPushButton* {
        for (auto* each : view->findChildren<QPushButton*>())
            if (each->text() == QString::fromUtf8(text))
                return each;
        return nullptr;
    };
    // Both buttons exist from the start and take turns being hidden, so these two pointers serve
    // for the whole test.
    QPushButton* show = button("Show photos");
    QPushButton* askAgain = button("Ask again");
    ASSERT_NE(show, nullptr);
    ASSERT_NE(askAgain, nullptr);
    EXPECT_EQ(model->photosState(), AccountsSettingsViewModel::PhotosState::askable);
    EXPECT_FALSE(show->isHidden());
    EXPECT_TRUE(askAgain->isHidden());

    // The request is now held at the gate. The button stays disabled until the answer, so a second
    // click cannot ask twice.
    show->click();
    EXPECT_FALSE(show->isEnabled()) << "disabled while the permission is asked";
    refuse->open();
    settle();
    EXPECT_EQ(model->photosState(), AccountsSettingsViewModel::PhotosState::declined);
    EXPECT_TRUE(show->isHidden());
    EXPECT_FALSE(askAgain->isHidden());

    // No event loop pass is needed: the click only leads from declined back to askable. The
    // permission itself is asked for by "Show photos", which is enabled again.
    askAgain->click();
    EXPECT_EQ(model->photosState(), AccountsSettingsViewModel::PhotosState::askable);
    EXPECT_FALSE(show->isHidden());
    EXPECT_TRUE(show->isEnabled());
    EXPECT_TRUE(askAgain->isHidden());
}

} // namespace
} // namespace orvo::app
