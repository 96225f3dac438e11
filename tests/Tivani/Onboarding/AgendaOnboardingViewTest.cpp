/*
 * Drives the onboarding panel and the store access dialog as real widgets and checks both what
 * they show and what they report back. Introduction wires a coordinator to in-memory preferences
 * and records access requests and finishing choices; the parameterised tests walk it through its
 * steps in each scheme and language and save pictures. The StoreAccessPrompt tests ask directly or
 * through a CalendarStore, find the message box among the top-level widgets, press a button and
 * only then wait for the outcome. Actions are followed by a run of the event loop, so that queued
 * work is done before the result is checked.
 */
#include "Tivani/Onboarding/AgendaOnboardingView.h"

#include "Tivani/App/StoreAccessPrompt.h"
#include "Tivani/Onboarding/AgendaOnboardingCoordinator.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/support/AsyncTestSupport.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Onboarding/OrvoPermissionRow.h"
#include "OrvoKit/Onboarding/OrvoPillButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::app::AgendaOnboardingCoordinator;
using orvo::app::AgendaOnboardingModel;
using orvo::app::AgendaOnboardingView;
using orvo::kit::OrvoColorScheme;
using orvo::kit::OrvoLanguage;

namespace {

// The environment variable wins over the compile-time directory, and an empty value counts as
// unset. mkpath(".") creates the directory itself together with its parents, so a later save does
// not fail for want of a folder.
QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    if (path.isEmpty())
        path = QStringLiteral(ORVO_APP_TEST_OUTPUT_DIR);
    QDir directory(path);
    directory.mkpath(QStringLiteral("."));
    return directory;
}

// Handling one event can queue another, such as a new layout after a text change, so the loop is
// run three times. This is a fixed number of passes and not a wait for a condition: a result that
// may take longer needs waitForOutcome or processEventsUntil.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The ASSERT leaves only this helper: a null picture is recorded as a failure and nothing is
// written, but the calling test goes on with its next line.
void save(QWidget* widget, const QString& name) {
    settle();
    const QPixmap shot = widget->grab();
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    const QString path = outputDirectory().filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
}

// isVisibleTo(root) asks whether a label would show if root were shown. Labels inside hidden parts
// are left out, and the answer does not depend on root itself being on screen.
QStringList labelTexts(QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            texts << label->text();
    return texts;
}

// Gives the first visible pill of the wanted kind, or null where there is none. A caller that
// clicks the result at once relies on the current step showing such a button.
orvo::kit::OrvoPillButton* pill(QWidget* root, bool primary) {
    for (auto* button : root->findChildren<orvo::kit::OrvoPillButton*>())
        if (button->isPrimary() == primary && button->isVisibleTo(root))
            return button;
    return nullptr;
}

// The coordinator keeps a pointer to preferences, which is therefore declared first and destroyed
// last. The callbacks hold this, so an Introduction has to stay where it was built.
struct Introduction {
    orvo::test::InMemoryPreferences preferences;
    std::unique_ptr<AgendaOnboardingCoordinator> coordinator;
    int accessRequests = 0;
    QList<bool> finishes;

    explicit Introduction(OrvoLanguage language) {
        AgendaOnboardingCoordinator::Dependencies dependencies;
        dependencies.preferences = &preferences;
        // Both answers stay false for the whole test, even after access was asked for, so the
        // steps move on without a grant.
        dependencies.accessDetermined = [] { return false; };
        dependencies.accessGranted = [] { return false; };
        dependencies.makeView = [](AgendaOnboardingModel& model,
                                   OrvoLanguage viewLanguage) -> QWidget* {
            return new AgendaOnboardingView(model, viewLanguage);
        };
        // Captured by value: the coordinator can call this after the constructor has returned and
        // its parameter is gone.
        dependencies.isPortuguese = [language] { return language == OrvoLanguage::pt; };
        coordinator = std::make_unique<AgendaOnboardingCoordinator>(std::move(dependencies));
        coordinator->prepareAtLaunch({}, {});
        // The finishes go into a list and not a flag, so that finishing twice would show as a
        // second element.
        coordinator->show([this] { ++accessRequests; }, [this](bool dock) { finishes << dock; });
        settle();
    }
    // Null once the introduction has finished, so fetch it again after each click and do not keep
    // the pointer across the last one.
    QWidget* panel() { return coordinator->panel().panel(); }
    AgendaOnboardingModel& model() { return *coordinator->model(); }
};

// The first element of the parameter is the colour scheme and the second the language. The scheme
// is forced on an instance shared by the whole process, which is why it has to be released after
// each test.
class AgendaOnboardingScreens
    : public ::testing::TestWithParam<std::tuple<OrvoColorScheme, OrvoLanguage>> {
protected:
    void SetUp() override {
        orvo::kit::OrvoApplicationAppearance::instance().setForcedScheme(std::get<0>(GetParam()));
    }
    void TearDown() override {
        // An empty optional lifts the forced scheme; without it the tests that follow would run in
        // the scheme of this one.
        orvo::kit::OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }
    // Keeps the variants from overwriting each other's pictures: dark with Portuguese gives
    // "-dark-pt", so the first picture is saved as "onboarding-1-welcome-dark-pt.png".
    QString suffix() const {
        return QStringLiteral("-%1-%2").arg(
            std::get<0>(GetParam()) == OrvoColorScheme::dark ? "dark" : "light",
            std::get<1>(GetParam()) == OrvoLanguage::pt ? "pt" : "en");
    }
};

// A user who clicks through sees each step, gives access once and ends in the chosen place.
TEST_P(AgendaOnboardingScreens, ClickingThroughShowsEveryStep) {
    Introduction intro(std::get<1>(GetParam()));
    const bool portuguese = std::get<1>(GetParam()) == OrvoLanguage::pt;
    ASSERT_NE(intro.panel(), nullptr);
    // QStringList::contains compares whole elements, so one label must hold exactly this title; a
    // longer text around it would not match.
    EXPECT_TRUE(labelTexts(intro.panel())
                    .contains(portuguese ? QStringLiteral("Boas-vindas ao Orvo Calendar")
                                         : QStringLiteral("Welcome to Orvo Calendar")));
    save(intro.panel(), QStringLiteral("onboarding-1-welcome") + suffix());

    pill(intro.panel(), true)->click();
    settle();
    // The step is asserted and not just expected, because the next click presses whatever primary
    // button is showing and would mean something else on another step.
    ASSERT_EQ(intro.model().step(), AgendaOnboardingModel::Step::calendar);
    save(intro.panel(), QStringLiteral("onboarding-2-calendar") + suffix());

    pill(intro.panel(), true)->click();
    settle();
    ASSERT_EQ(intro.model().step(), AgendaOnboardingModel::Step::presence);
    // The click that leaves the calendar step is also the one that asks for access, and it does so
    // once.
    EXPECT_EQ(intro.accessRequests, 1);
    save(intro.panel(), QStringLiteral("onboarding-3-presence") + suffix());

    pill(intro.panel(), true)->click();
    settle();
    ASSERT_EQ(intro.model().step(), AgendaOnboardingModel::Step::done);
    // The labels are joined so that the shortcut is found in whichever of them it is shown.
    const QString hint = labelTexts(intro.panel()).join(u' ');
    EXPECT_TRUE(hint.contains(QStringLiteral("Ctrl+Alt+A"))) << hint.toStdString();
    save(intro.panel(), QStringLiteral("onboarding-4-done") + suffix());

    pill(intro.panel(), true)->click();
    settle();
    // Comparing the whole list checks the value and the number of calls together: one finish, with
    // true.
    EXPECT_EQ(intro.finishes, QList<bool>{true});
    EXPECT_EQ(intro.coordinator->panel().panel(), nullptr);
}

TEST_P(AgendaOnboardingScreens, TheAccessDialogNamesTheFolder) {
    const QString folder =
        QStringLiteral("/home/ana/.local/share/com.mavelin.orvo.agenda/calendars");
    // open() hands back the box without waiting for an answer, so its text and buttons can be read
    // while it is up.
    QMessageBox* box =
        orvo::app::StoreAccessPrompt::open(orvo::platform::calendarstore::EntityType::event, folder,
                                           std::get<1>(GetParam()) == OrvoLanguage::pt);
    settle();
    EXPECT_TRUE(box->informativeText().contains(folder));
    EXPECT_EQ(box->buttons().size(), 2);
    save(box, QStringLiteral("access-dialog") + suffix());
    // The box is closed and deleted here so that it is not left among the top-level widgets, where
    // other tests look for a visible message box.
    box->reject();
    delete box;
}

// Two schemes times two languages make four runs of each test above. The empty first argument
// leaves the suite name without a prefix.
INSTANTIATE_TEST_SUITE_P(, AgendaOnboardingScreens,
                         ::testing::Combine(::testing::Values(OrvoColorScheme::light,
                                                              OrvoColorScheme::dark),
                                            ::testing::Values(OrvoLanguage::en, OrvoLanguage::pt)));

// Skipping does not skip the request: access is still asked for once, though the calendar step was
// not visited. The preferences are untouched, and the finish reports true.
TEST(AgendaOnboardingView, SkipOnTheFirstStepFinishesWithTheStoredPlace) {
    Introduction intro(OrvoLanguage::en);
    QAbstractButton* skip = nullptr;
    // The button is found by its English text, so the introduction has to be built in English.
    for (auto* button : intro.panel()->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Skip"))
            skip = button;
    ASSERT_NE(skip, nullptr);
    skip->click();
    settle();
    EXPECT_EQ(intro.accessRequests, 1);
    EXPECT_EQ(intro.finishes, QList<bool>{true});
}

// The access switches live on the General page of the settings: the row sends the user there.
TEST(AgendaOnboardingView, ThePermissionRowNamesThePageWithTheAccessSwitches) {
    struct Case {
        OrvoLanguage language;
        QString page;
    } cases[] = {
        {OrvoLanguage::en, QStringLiteral("Settings › General")},
        {OrvoLanguage::pt, QStringLiteral("Ajustes › Geral")},
    };
    for (const Case& c : cases) {
        Introduction intro(c.language);
        // Goes past the calendar step and back to it, so the row is read on a return to the step
        // and not on the first visit.
        intro.model().next();
        intro.model().continueFromCalendar();
        intro.model().back();
        settle();
        ASSERT_EQ(intro.model().step(), AgendaOnboardingModel::Step::calendar);
        const auto* row = intro.panel()->findChild<orvo::kit::OrvoPermissionRow*>();
        ASSERT_NE(row, nullptr);
        const QString detail = row->detailLabel()->text();
        EXPECT_TRUE(detail.contains(c.page)) << detail.toStdString();
        intro.model().finish();
    }
}

} // namespace

namespace {

// The answer is awaited only after the click, since the dialog must be up while the question is
// still open. The last argument of ask() is false, which gives the English button texts looked for
// here.
TEST(StoreAccessPrompt, AllowGrantsAndEveryOtherAnswerRefuses) {
    for (const bool allow : {true, false}) {
        auto asking =
            orvo::app::StoreAccessPrompt::ask(orvo::platform::calendarstore::EntityType::event,
                                              QStringLiteral("/tmp/calendars"), false);
        settle();
        QMessageBox* box = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QMessageBox*>(widget);
                candidate && candidate->isVisible())
                box = candidate;
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == (allow ? QStringLiteral("Allow") : QStringLiteral("Don't Allow")))
                button->click();
        const auto outcome = orvo::test::waitForOutcome(std::move(asking));
        ASSERT_TRUE(outcome.value.has_value()) << allow;
        EXPECT_EQ(*outcome.value, allow);
    }
}

} // namespace

namespace {

// Takes the first visible message box of the whole process, so a box left open by another test
// could be returned in place of the expected one.
QMessageBox* visibleBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<QMessageBox*>(widget);
            candidate && candidate->isVisible())
            return candidate;
    return nullptr;
}

// Allowing events in a store without calendars gives it a local calendar to put them in.
TEST(StoreAccessPrompt, AllowingEventsAddsALocalCalendarWhereThereIsNone) {
    // Declared before the store, so the folder is removed only after this function's hold on the
    // store is gone. Calendars and consent both live in it, which keeps the test off the user's
    // own data.
    QTemporaryDir home;
    orvo::platform::calendarstore::CalendarStoreOptions options;
    options.rootPath = home.filePath(QStringLiteral("calendars"));
    options.consentPath = home.filePath(QStringLiteral("consent.json"));
    options.watchForChanges = false;
    std::shared_ptr<orvo::platform::calendarstore::CalendarStore> store;
    // The prompt is needed to build the store and needs the store itself. The lambda captures the
    // variable by reference and reads it when called, by which time the next statement has filled
    // it.
    options.accessPrompt =
        orvo::app::StoreAccessPrompt::forStore(options.rootPath, [&store] { return store; });
    store = std::make_shared<orvo::platform::calendarstore::CalendarStore>(options);

    auto asking = store->requestAccess(orvo::platform::calendarstore::EntityType::event);
    settle();
    QMessageBox* box = visibleBox();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Allow"))
            button->click();
    const auto outcome = orvo::test::waitForOutcome(std::move(asking));
    ASSERT_TRUE(outcome.value.has_value());
    EXPECT_EQ(*outcome.value, orvo::platform::calendarstore::AuthorizationStatus::fullAccess);
    // Polls for up to five seconds instead of looking once, so the calendar need not exist at the
    // very moment the grant is reported.
    ASSERT_TRUE(orvo::test::processEventsUntil(
        [&] { return !store->calendars(orvo::platform::calendarstore::EntityType::event).empty(); },
        std::chrono::seconds(5)));
}

// The refusal is reported, so that the access alert does not call the choice just made an
// error; an answer of Allow is not.
TEST(StoreAccessPrompt, ARefusalInTheDialogIsReported) {
    using orvo::platform::calendarstore::EntityType;
    for (const bool allow : {false, true}) {
        QTemporaryDir home;
        orvo::platform::calendarstore::CalendarStoreOptions options;
        options.rootPath = home.filePath(QStringLiteral("calendars"));
        options.consentPath = home.filePath(QStringLiteral("consent.json"));
        options.watchForChanges = false;
        std::shared_ptr<orvo::platform::calendarstore::CalendarStore> store;
        std::vector<EntityType> refusals;
        // The third argument is the report of a refusal and receives the entity type that was
        // asked for.
        options.accessPrompt = orvo::app::StoreAccessPrompt::forStore(
            options.rootPath, [&store] { return store; },
            [&refusals](EntityType type) { refusals.push_back(type); });
        store = std::make_shared<orvo::platform::calendarstore::CalendarStore>(options);

        auto asking = store->requestAccess(EntityType::reminder);
        settle();
        QMessageBox* box = visibleBox();
        ASSERT_NE(box, nullptr) << allow;
        for (QAbstractButton* button : box->buttons())
            if (button->text() == (allow ? QStringLiteral("Allow") : QStringLiteral("Don't Allow")))
                button->click();
        const auto outcome = orvo::test::waitForOutcome(std::move(asking));
        ASSERT_TRUE(outcome.value.has_value()) << allow;
        // The whole list is compared, so a refusal reported twice, or under another type, fails as
        // well. For Allow it must stay empty.
        EXPECT_EQ(refusals, allow ? std::vector<EntityType>{}
                                  : std::vector<EntityType>{EntityType::reminder});
    }
}

} // namespace

namespace {

// A click as the desktop delivers it: a press and a release at the button, through the event
// loop. The dialog closes on the release; the answer must still be read.
TEST(StoreAccessPrompt, AClickOfTheMouseOnAllowGrants) {
    auto asking = orvo::app::StoreAccessPrompt::ask(
        orvo::platform::calendarstore::EntityType::event, QStringLiteral("/tmp/calendars"), false);
    settle();
    QMessageBox* box = visibleBox();
    ASSERT_NE(box, nullptr);
    QAbstractButton* allow = nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Allow"))
            allow = button;
    ASSERT_NE(allow, nullptr);
    // The event needs the point twice: in the button's own coordinates and on the screen.
    const QPointF centre = QRectF(allow->rect()).center();
    const QPointF global = allow->mapToGlobal(centre);
    // postEvent takes ownership, so the event must be on the heap. It also returns before
    // delivery: press and release are handled inside waitForOutcome, while the answer is being
    // awaited.
    QCoreApplication::postEvent(allow,
                                new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // The released button is still named as the cause, but the set of buttons held down is now
    // empty, as Qt reports a release.
    QCoreApplication::postEvent(allow,
                                new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    const auto outcome = orvo::test::waitForOutcome(std::move(asking));
    ASSERT_TRUE(outcome.value.has_value());
    EXPECT_TRUE(*outcome.value);
}

} // namespace
