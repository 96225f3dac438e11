// Draws the general and appearance panes offscreen, light and dark, in the process's language
// (the tests run once in English and once in Portuguese), for a person to look at.
#include "tests/Tivani/Settings/SettingsFixture.h"

#include "Tivani/ClipboardProvider.h"
#include "Tivani/Main/GlobalShortcutDefinitions.h"
#include "Tivani/Settings/AccountsSettingsView.h"
#include "Tivani/Settings/AccountsSettingsViewModel.h"
#include "Tivani/Settings/AutomaticUpdateChecking.h"
#include "Tivani/Settings/AutoUpdating.h"
#include "Tivani/Settings/GeneralSettingsView.h"
#include "Tivani/Settings/KeyboardSettingsView.h"
#include "Tivani/Settings/SettingsWindowController.h"
#include "Tivani/Settings/WeekdayChips.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/Tivani/Settings/AccountFakes.h"
#include "tests/support/Screenshot.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Foundation/OrvoKitEnvironment.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftConfig.h"
#include "platform/rx/Just.h"
#include "platform/shortcuts/GlobalShortcuts.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "RoridoDizi/L10n.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;

namespace {

// One appearance to draw. The name becomes part of both the picture's file name and the test's
// name.
struct Look {
    const char* name;
    OrvoColorScheme scheme;
};

// GoogleTest finds this overload by the argument's type and uses it in its messages; without it a
// Look would be printed as raw bytes.
void PrintTo(const Look& look, std::ostream* out) {
    *out << look.name;
}

// The environment variable wins over the directory compiled in, and gets a Settings subdirectory
// of its own: "out" becomes "out/Settings". An unset and an empty variable are treated alike.
QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    path = path.isEmpty() ? QStringLiteral(ORVO_SETTINGS_TEST_OUTPUT_DIR)
                          : path + QStringLiteral("/Settings");
    QDir directory(path);
    directory.mkpath(QStringLiteral("."));
    return directory;
}

// As the shared helper saves, with the ellipsis of the buttons that open a window allowed.
void save(QWidget* window, const QString& name) {
    // Pending layout work has to finish first, or both the clipping check and the picture would
    // see sizes that are not final.
    orvo::test::settleLayout(window);
    const QStringList clipped = orvo::test::clippedContent(
        window, {QStringLiteral("Choose\u2026"), QStringLiteral("Escolher\u2026"),
                 QStringLiteral("Places without map\u2026"),
                 QStringLiteral("Lugares sem mapa\u2026")});
    // Clipped text fails the test but does not stop it, so the picture is still written and can
    // show what was cut off.
    EXPECT_TRUE(clipped.isEmpty())
        << name.toStdString() << ":\n  " << clipped.join(QStringLiteral("\n  ")).toStdString();
    const QPixmap shot = window->grab();
    // An ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    EXPECT_TRUE(shot.save(outputDirectory().filePath(name + QStringLiteral(".png")), "PNG"));
}

// The fixture is a base class here, so tests use store and model() directly, and each test
// instance has its own.
class SettingsScreenshots : public ::testing::TestWithParam<Look>,
                            public orvo::test::SettingsFixture {
protected:
    // The calendar's locale follows the process's language, so weekday names and labels in one
    // picture match.
    SettingsScreenshots() : SettingsFixture(orvo::core::L10n::isPortuguese() ? "pt_BR" : "en_US") {}
    void SetUp() override {
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    // The scheme is shared by the whole process. TearDown also runs after a failed ASSERT, so the
    // next test does not inherit it.
    void TearDown() override {
        OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }

    // For example, "general" in the light look and in English gives general-light-en.
    QString name(const char* pane) const {
        return QStringLiteral("%1-%2-%3")
            .arg(QLatin1String(pane), QLatin1String(GetParam().name),
                 orvo::core::L10n::isPortuguese() ? QStringLiteral("pt") : QStringLiteral("en"));
    }

    orvo::test::InMemoryPreferences kitPreferences;
};

TEST_P(SettingsScreenshots, GeneralFromTheTopWithTheCustomFormat) {
    // Both preferences are stored before model() is first called below, so the window opens with
    // them already in effect.
    store.statusItemDateStyle.set(0);
    store.statusItemDateFormat.set(QStringLiteral("EEE d MMM"));
    SettingsWindowController window(model(), kitPreferences, {});
    window.open(SettingsTab::general);
    save(window.window(), name("general"));
}

TEST_P(SettingsScreenshots, GeneralAtTheBottomWithTheLinuxRows) {
    SettingsWindowController window(model(), kitPreferences, {});
    window.open(SettingsTab::general);
    // The scroll bar has its real maximum only after the page is laid out; read earlier, it could
    // leave the page at the top.
    orvo::test::settleLayout(window.window());
    auto* page = window.window()->findChild<GeneralSettingsView*>();
    ASSERT_NE(page, nullptr);
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    save(window.window(), name("general-bottom"));
}

TEST_P(SettingsScreenshots, GeneralAtTheHighlightedDays) {
    store.firstWeekday.set(2);
    // Given out of order and combined with a changed first weekday, so the picture shows how the
    // chips arrange and mark the days.
    store.highlightedWeekdays.set({0, 6, 3});
    SettingsWindowController window(model(), kitPreferences, {});
    window.open(SettingsTab::general);
    orvo::test::settleLayout(window.window());
    auto* page = window.window()->findChild<GeneralSettingsView*>();
    auto* chips = window.window()->findChild<WeekdayChips*>();
    ASSERT_TRUE(page && chips);
    // The margin of 200 pixels above and below brings the rows around the chips into the picture
    // too.
    page->ensureWidgetVisible(chips, 0, 200);
    save(window.window(), name("general-calendar"));
}

TEST_P(SettingsScreenshots, Appearance) {
    SettingsWindowController window(model(), kitPreferences, {});
    window.open(SettingsTab::appearance);
    save(window.window(), name("appearance"));
}

// A shortcut back end that touches no real key bindings. Whether it is available and whether a
// binding succeeds are independent of each other.
class TestBackend final : public orvo::platform::ShortcutBackend {
public:
    explicit TestBackend(bool available) : available_(available) {}
    bool bind(const QString&, const QKeySequence& keys) override {
        // Refuses exactly one combination, so the refusal of a binding can be seen beside bindings
        // that succeed.
        return keys != QKeySequence(QStringLiteral("Ctrl+Alt+N"));
    }
    void unbind(const QString&) override {}
    QString describe() const override { return QStringLiteral("test"); }
    bool isAvailable() const override { return available_; }

private:
    bool available_;
};

// Discards the text, so drawing the panes leaves the system clipboard alone.
class NoClipboard final : public ClipboardProviding {
public:
    void setText(const QString&) override {}
};

TEST_P(SettingsScreenshots, KeyboardWithAndWithoutABackEnd) {
    NoClipboard clipboard;
    for (const bool available : {true, false}) {
        // New for each pass, so nothing stored with a back end present carries over to the pass
        // without one.
        orvo::platform::InMemoryUserDefaults keys;
        orvo::platform::GlobalShortcuts shortcuts(keys, std::make_unique<TestBackend>(available),
                                                  globalShortcutDefinitions());
        // Runs before the window is built, so the results of the bindings are known when the pane
        // first reads them.
        shortcuts.registerAll();
        SettingsWindowPanes panes;
        // The panes hold plain pointers. The shortcuts and the clipboard are declared before the
        // window and so outlive it.
        panes.shortcuts = &shortcuts;
        panes.clipboard = &clipboard;
        SettingsWindowController window(model(), kitPreferences, {}, std::move(panes));
        window.open(SettingsTab::keyboard);
        save(window.window(), name(available ? "keyboard" : "keyboard-no-backend"));
        // The lower part of the page is drawn only in the pass with a back end, so keyboard-local
        // is written once per look and language.
        if (!available)
            continue;
        // The popover's own keys, at the bottom.
        auto* page = window.window()->findChild<KeyboardSettingsView*>();
        ASSERT_NE(page, nullptr);
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        save(window.window(), name("keyboard-local"));
    }
}

// The accounts pane over scripted services: not connected (with a refused configuration),
// connected with calendars and a test link, and a failed sign-in.
TEST_P(SettingsScreenshots, Accounts) {
    using namespace orvo::test;
    NoClipboard clipboard;
    struct State {
        const char* name;
        bool connected;
        // Run on the model before its view exists. An empty function leaves the state as it was
        // built.
        std::function<void(AccountsSettingsViewModel&)> act;
    };
    const State states[] = {
        {"accounts", false, {}},
        {"accounts-connected", true,
         [](AccountsSettingsViewModel& model) { model.createTestMeeting(); }},
        {"accounts-error", false,
         [](AccountsSettingsViewModel& model) {
             model.setClientId(QStringLiteral("my app"));
             model.saveConfiguration();
         }},
    };
    for (const State& look : states) {
        // The services are made anew for each state, so a connection or a created meeting does not
        // leak into the next picture.
        ScriptedSignIn auth;
        ScriptedCalendars source;
        RecordingStore meetings;
        meetings.result.joinURL = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/1"));
        GraphCalendar teams = calendar("a", "Calendar", true);
        // Only this calendar lists a provider for online meetings; the second one keeps what the
        // helper gives it.
        teams.allowedOnlineMeetingProviders = QStringList{QStringLiteral("teamsForBusiness")};
        teams.hexColor = QStringLiteral("#2E7D32");
        source.calendars = {teams, calendar("b", "Birthdays")};
        // Signed in before the model is created, so the model starts out connected instead of
        // passing through a change.
        if (look.connected)
            auth.current.accept(ana);
        orvo::core::MicrosoftConfig config(std::make_shared<MapSettings>(),
                                           orvo::core::MicrosoftConfig::identityPlatformRoot(),
                                           std::nullopt);
        orvo::platform::InMemoryUserDefaults defaults;
        orvo::platform::rx::PublishRelay<orvo::platform::rx::Unit> changed;
        AccountsSettingsViewModel::Services services;
        services.auth = &auth;
        services.provider = &source;
        services.store = &meetings;
        services.config = &config;
        services.defaults = &defaults;
        services.notificationsDidChange = &changed;
        // Takes over the struct, but the struct holds addresses of the locals above. They have to
        // stay alive as long as this model, which their earlier declaration ensures.
        AccountsSettingsViewModel accounts(std::move(services));
        // Lets work queued by the constructor finish before act runs. The second call below does
        // the same for what act started, so the view is built over settled state.
        QCoreApplication::processEvents();
        if (look.act)
            look.act(accounts);
        QCoreApplication::processEvents();
        SettingsWindowPanes panes;
        // Captures by reference and builds a new view on each call, so it may be called only
        // within this pass of the loop.
        panes.makeAccounts = [&] {
            return new AccountsSettingsView(accounts, {&clipboard, &defaults, {}});
        };
        SettingsWindowController window(model(), kitPreferences, {}, std::move(panes));
        window.open(SettingsTab::accounts);
        // Both states with an action put their result at the lower end of the page, out of sight
        // without scrolling.
        if (look.act) {
            // Down to the result line.
            orvo::test::settleLayout(window.window());
            auto* page = window.window()->findChild<AccountsSettingsView*>();
            ASSERT_NE(page, nullptr);
            page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        }
        save(window.window(), name(look.name));
    }
}

// Plays both update roles in one object. Its status is a single initial value and a check does
// nothing, so the pane cannot change while it is drawn.
class CheckingUpdater final : public AutoUpdating, public AutomaticUpdateChecking {
public:
    orvo::platform::rx::Observable<UpdateStatus> status() const override {
        return orvo::platform::rx::just(UpdateStatus::initial());
    }
    void checkForUpdates() override {}
    bool canCheckAutomatically() const override { return true; }
    bool automaticallyChecks() const override { return on; }
    // Kept in a plain field without a notification; a reader sees the change only by asking again.
    void setAutomaticallyChecks(bool value) override { on = value; }
    bool on = true;
};

TEST_P(SettingsScreenshots, AboutInTheWindow) {
    CheckingUpdater updater;
    // Opening a link does nothing here, so the test cannot start a browser.
    orvo::kit::OrvoKitEnvironment environment{&kitPreferences, nullptr, [](const QUrl&) {}};
    SettingsWindowPanes panes;
    panes.kitEnvironment = &environment;
    // The same object is passed through two interfaces. Like the environment, it is declared
    // before the window and outlives it.
    panes.autoUpdater = &updater;
    panes.automaticUpdates = &updater;
    panes.upstreamAuthor = QStringLiteral("A. Author");
    SettingsWindowController window(model(), kitPreferences, {}, std::move(panes));
    window.open(SettingsTab::about);
    save(window.window(), name("about-window"));
}

// The last argument names the tests light and dark instead of 0 and 1. GoogleTest needs such names
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Looks, SettingsScreenshots,
                         ::testing::Values(Look{"light", OrvoColorScheme::light},
                                           Look{"dark", OrvoColorScheme::dark}),
                         [](const auto& look) { return std::string(look.param.name); });

} // namespace
