/*
 * Checks the rows for further alerts at two levels. The first tests call the static functions of
 * ExtraAlertsRows on a bare EditorBasics, driven by tables of cases; the later ones build the
 * widget on a fixture model, press its controls and then compare the basics with what the rows
 * show. Further alerts live in two lists: extras are choices a menu offers, others are raw offsets
 * in seconds, negative for before the start. Both lists count towards the limit of four that
 * decides whether another alert is offered. The widget tests also change the model or the basics
 * directly, so updates are checked in both directions.
 */
#include "Tivani/EditorSections/ExtraAlertsRows.h"

#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/Controls/Dropdown.h"
#include "Tivani/EventEditor/EditorBasics.h"
#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/EventEditor/EditorRow.h"
#include "Tivani/EventEditor/EditorSection.h"
#include "Tivani/EventEditor/EventEditorView.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using Alerts = std::vector<EventAlert>;
using platform::Calendar;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;

// Has to stay above `nine`, which is computed from it: namespace-scope objects in one file are
// initialised in the order they are declared.
const Calendar prague = gregorian("Europe/Prague");
const platform::Date nine = wallTime(prague, 2026, 12, 17, 9);

constexpr EventAlert none = EventAlert::none;
constexpr EventAlert atTime = EventAlert::atTimeOfEvent;
constexpr EventAlert tenMinutes = EventAlert::tenMinutesBefore;
constexpr EventAlert fifteenMinutes = EventAlert::fifteenMinutesBefore;
constexpr EventAlert oneHour = EventAlert::oneHourBefore;
constexpr EventAlert oneDay = EventAlert::oneDayBefore;
constexpr EventAlert twoDays = EventAlert::twoDaysBefore;

// Acts as the user choosing an entry. Qt emits activated for a user's choice but not for
// setCurrentIndex, so the signal is emitted by hand. Emitting it does not move the picker's own
// index; what the picker shows afterwards comes from the code under test.
void pick(QComboBox* picker, EventAlert choice) {
    const int index = picker->findData(static_cast<int>(choice));
    // findData answers -1 for a choice the menu lacks. The assertion leaves this helper but not
    // the calling test, which goes on and fails at its next check.
    ASSERT_GE(index, 0);
    Q_EMIT picker->activated(index);
}

// Reads the choice back from the item data, the same integer that pick searches for. A picker with
// no current item gives an invalid variant, which converts to 0 and so to whichever alert has that
// value.
EventAlert shownChoice(const QComboBox* picker) {
    return static_cast<EventAlert>(picker->currentData().toInt());
}

TEST(ExtraAlertsRows, AMenuReadsTheAlertAtItsPositionAndWritesItsChoiceThere) {
    struct Case {
        const char* what;
        Alerts extras;
        // Signed, so that a case can pass -1.
        qsizetype position;
        EventAlert choice;
        Alerts after;
    };
    // The first two cases start from the same list and position: at position 1, twoDays overwrites
    // oneHour and the length stays three, while none takes oneHour out and oneDay moves from
    // position 2 to 1. The last three pass positions outside a list of one, where neither a choice
    // nor none may add or remove anything.
    const Case cases[] = {
        {"another choice replaces that alert",
         {tenMinutes, oneHour, oneDay},
         1,
         twoDays,
         {tenMinutes, twoDays, oneDay}},
        {"none removes it and the later ones move up",
         {tenMinutes, oneHour, oneDay},
         1,
         none,
         {tenMinutes, oneDay}},
        {"the list is not filtered: a choice may repeat another",
         {tenMinutes, oneHour},
         0,
         oneHour,
         {oneHour, oneHour}},
        {"a position past the list changes nothing", {tenMinutes}, 1, twoDays, {tenMinutes}},
        {"none past the list changes nothing", {tenMinutes}, 3, none, {tenMinutes}},
        {"a negative position changes nothing", {tenMinutes}, -1, oneDay, {tenMinutes}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EditorBasics basics;
        basics.setExtraAlerts(row.extras);
        // Both bounds are needed before indexing. The comparison with the size is signed, so -1
        // would pass it and then turn into a huge index in the cast to size_t.
        const EventAlert shown = row.position >= 0 && row.position < qsizetype(row.extras.size())
                                     ? row.extras[std::size_t(row.position)]
                                     : none;
        // Read before choose runs, because choose changes the list the expected value was taken
        // from.
        EXPECT_EQ(ExtraAlertsRows::shownAlert(basics, row.position), shown);
        ExtraAlertsRows::choose(basics, row.position, row.choice);
        EXPECT_EQ(basics.extraAlerts(), row.after);
    }
}

TEST(ExtraAlertsRows, AnotherAlertIsOfferedWithAFirstAlertAndFewerThanFourFurther) {
    struct Case {
        const char* what;
        // Handed to offersAnotherAlert as an argument; the basics of these cases hold nothing but
        // the further alerts.
        EventAlert first;
        Alerts extras;
        // Offsets in seconds: -2700 is 45 minutes before the start, -5400 is 90 minutes before.
        std::vector<double> others;
        bool offered;
    };
    // The sum of both lists counts, not either one alone: 2 extra + 1 other = 3 leaves room, 2 + 2
    // = 4 does not. The case with 4 + 1 = 5 shows that a list over the limit can be set and merely
    // ends the offer. With none as the first alert nothing is offered, however few follow.
    const Case cases[] = {
        {"no alert at all", none, {}, {}, false},
        {"only the first alert", fifteenMinutes, {}, {}, true},
        {"three further alerts", fifteenMinutes, {tenMinutes, oneHour}, {-2700}, true},
        {"two extra and two other alerts",
         fifteenMinutes,
         {tenMinutes, oneHour},
         {-2700, -5400},
         false},
        {"five loaded further alerts still show, without the offer",
         atTime,
         {tenMinutes, oneHour, oneDay, twoDays},
         {-2700},
         false},
        {"further alerts but the first one is none", none, {tenMinutes}, {}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EditorBasics basics;
        basics.setExtraAlerts(row.extras);
        basics.setOtherAlerts(row.others);
        EXPECT_EQ(ExtraAlertsRows::offersAnotherAlert(basics, row.first), row.offered);
    }
}

TEST(ExtraAlertsRows, TheNoticeNeedsFurtherAlertsInAMicrosoftCalendar) {
    struct Case {
        const char* what;
        Alerts extras;
        std::vector<double> others;
        // The id decides: one starting with "ms:" counts as a Microsoft calendar here, "home" does
        // not. An empty optional means no calendar is chosen, which must give no notice either.
        std::optional<QString> calendar;
        bool shown;
    };
    const Case cases[] = {
        {"Microsoft calendar, one extra alert", {tenMinutes}, {}, QStringLiteral("ms:team"), true},
        {"Microsoft calendar, one other alert", {}, {-2700}, QStringLiteral("ms:team"), true},
        {"system calendar", {tenMinutes}, {}, QStringLiteral("home"), false},
        {"no calendar chosen", {tenMinutes}, {}, std::nullopt, false},
        {"Microsoft calendar without further alerts", {}, {}, QStringLiteral("ms:team"), false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EditorBasics basics;
        basics.setExtraAlerts(row.extras);
        basics.setOtherAlerts(row.others);
        EXPECT_EQ(ExtraAlertsRows::showsMicrosoftNotice(basics, row.calendar), row.shown);
    }
}

TEST(ExtraAlertsRows, WithoutAnyAlertTheGroupShowsNothing) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    model->setSelectedAlert(none);
    ExtraAlertsRows rows(*model);
    EXPECT_EQ(rows.extraAlertRowCount(), 0);
    EXPECT_EQ(rows.otherAlertRowCount(), 0);
    // isHidden rather than isVisible, because the widget is never put on screen and isVisible
    // would be false for all its parts. isHidden reports whether the part itself was hidden.
    EXPECT_TRUE(rows.addAlertRow()->isHidden());
    EXPECT_TRUE(rows.microsoftNotice()->isHidden());
    // A height of zero keeps the empty group from leaving a gap in the card that holds it.
    EXPECT_EQ(rows.sizeHint().height(), 0);
}

// One long sequence on a single widget; each step starts from the lists the step before left
// behind, so moving or dropping a step changes the expected values after it.
TEST(ExtraAlertsRows, TheRowsFollowTheBasicsAndEveryControlWritesBack) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    model->setSelectedAlert(fifteenMinutes);
    // A reference into the model, not a copy, so what the rows write can be read here and changes
    // made here reach the rows.
    EditorBasics& basics = model->basics();
    ExtraAlertsRows rows(*model);
    EXPECT_FALSE(rows.addAlertRow()->isHidden());

    // Each press appends the next choice not yet in use, so with fifteen minutes as the first
    // alert three presses give ten minutes, one hour and one day.
    for (int press = 0; press < 3; ++press)
        rows.addAlertButton()->click();
    EXPECT_EQ(basics.extraAlerts(), (Alerts{tenMinutes, oneHour, oneDay}));
    // The count is asserted before a row is fetched by position, so a missing row stops the test
    // instead of being dereferenced.
    ASSERT_EQ(rows.extraAlertRowCount(), 3);
    EXPECT_EQ(shownChoice(rows.alertPicker(2)), oneDay);

    // Choosing none in a row's menu is a second way to remove it, beside its remove button. The
    // picker at position 1 is asked for again below, since that position now belongs to the alert
    // that was third.
    pick(rows.alertPicker(1), none);
    EXPECT_EQ(basics.extraAlerts(), (Alerts{tenMinutes, oneDay}));
    ASSERT_EQ(rows.extraAlertRowCount(), 2);
    EXPECT_EQ(shownChoice(rows.alertPicker(1)), oneDay) << "the third moved up";

    pick(rows.alertPicker(0), twoDays);
    EXPECT_EQ(basics.extraAlerts(), (Alerts{twoDays, oneDay}));

    // Set on the basics and not through the rows, so the widget has to notice the change by
    // itself. With the two extra alerts this makes four, and the add row goes away.
    basics.setOtherAlerts({-2700, -5400});
    ASSERT_EQ(rows.otherAlertRowCount(), 2);
    EXPECT_EQ(rows.otherAlertLabel(0)->text(), QStringLiteral("45 min before"));
    EXPECT_TRUE(rows.addAlertRow()->isHidden()) << "four further alerts";

    // Removing position 0 takes out -2700 and leaves -5400, so the label now at position 0 reads
    // 90 minutes. The total falls to 2 + 1 = 3 and the add row returns.
    rows.removeOtherAlertButton(0)->click();
    // With braces this is a list holding the single value -5400, not a size.
    EXPECT_EQ(basics.otherAlerts(), std::vector<double>{-5400});
    ASSERT_EQ(rows.otherAlertRowCount(), 1);
    EXPECT_EQ(rows.otherAlertLabel(0)->text(), QStringLiteral("90 min before"));
    EXPECT_FALSE(rows.addAlertRow()->isHidden()) << "room for one more again";

    rows.removeAlertButton(0)->click();
    EXPECT_EQ(basics.extraAlerts(), (Alerts{oneDay}));
    EXPECT_EQ(rows.extraAlertRowCount(), 1);

    // One extra and one other alert remain, well below the limit, so it is the missing first alert
    // alone that withdraws the offer. Clearing the first alert must not delete the further ones.
    model->setSelectedAlert(none);
    EXPECT_TRUE(rows.addAlertRow()->isHidden()) << "no first alert, no offer";
    EXPECT_EQ(rows.extraAlertRowCount(), 1) << "the further alerts stay";
}

TEST(ExtraAlertsRows, TheAddButtonSkipsTheFirstAlert) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    // Ten minutes is what the first press gives in the test above. As it is already the first
    // alert here, the button has to move on to one hour.
    model->setSelectedAlert(tenMinutes);
    ExtraAlertsRows rows(*model);
    rows.addAlertButton()->click();
    EXPECT_EQ(model->basics().extraAlerts(), Alerts{oneHour});
}

TEST(ExtraAlertsRows, AnOtherAlertIsLabelledInTheInterfaceLanguage) {
    struct Case {
        const char* language;
        const char* locale;
        const char* label;
    };
    const Case cases[] = {
        {"en", "en_US.UTF-8", "45 min before"},
        {"pt_BR", "pt_BR.UTF-8", "45 min antes"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.language);
        // Declared ahead of the fixture and the rows, so the language is in place when the label
        // text is made and stays so until both are destroyed.
        test::ScopedEnvironment language{{"LANGUAGE", row.language}, {"LC_ALL", row.locale}};
        EditorFixture fixture(prague);
        auto model = fixture.make(nine);
        model->basics().setOtherAlerts({-2700});
        ExtraAlertsRows rows(*model);
        ASSERT_EQ(rows.otherAlertRowCount(), 1);
        EXPECT_EQ(rows.otherAlertLabel(0)->text(), QString::fromUtf8(row.label));
    }
}

TEST(ExtraAlertsRows, TheNoticeFollowsTheChosenCalendar) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    model->basics().setExtraAlerts({oneHour});
    ExtraAlertsRows rows(*model);
    // The extra alert is already there, so the fixture's starting calendar is what keeps the
    // notice away.
    EXPECT_TRUE(rows.microsoftNotice()->isHidden());
    model->setSelectedCalendarId(QStringLiteral("ms:team"));
    EXPECT_FALSE(rows.microsoftNotice()->isHidden());
    EXPECT_EQ(rows.microsoftNotice()->text(),
              QStringLiteral("Microsoft 365 keeps only the first alert."));
    // This empties the list while the Microsoft calendar stays chosen, so the notice must react to
    // the alerts as well as to the calendar.
    model->basics().removeAlert(0);
    EXPECT_TRUE(rows.microsoftNotice()->isHidden());
}

TEST(ExtraAlertsRows, TheEditorShowsThemInItsAlertCardAndTheyFollowItsAlertMenu) {
    EditorFixture fixture(prague);
    std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
    EventEditorView view(model);
    // The search is by type through all descendants of the alerts section, so the test does not
    // depend on how deep in the card the rows sit.
    auto* rows = view.alertsSection()->findChild<ExtraAlertsRows*>();
    ASSERT_NE(rows, nullptr);
    QComboBox* first = view.alertPicker();
    Q_EMIT first->activated(first->findData(static_cast<int>(fifteenMinutes)));
    ASSERT_EQ(model->selectedAlert(), fifteenMinutes);
    // The view is never shown, so this asks whether the row would be visible if it were; a hidden
    // parent in between would make it false too.
    EXPECT_TRUE(rows->addAlertRow()->isVisibleTo(&view));
    rows->addAlertButton()->click();
    EXPECT_EQ(model->basics().extraAlerts(), Alerts{tenMinutes});
}

struct Appearance {
    // Ends both the test's name and the screenshot's file name, so it must be unique and use just
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    kit::OrvoColorScheme scheme;
};

class ExtraAlertsRowsScreenshot : public ::testing::TestWithParam<Appearance> {};

// The alert card as the editor shows it: the first alert, two extra alerts, one loaded offset
// no menu offers, the add button and the Microsoft 365 notice.
TEST_P(ExtraAlertsRowsScreenshot, ExtraAlertsWithTheNotice) {
    // Forced before any widget is built, so they are all created under the scheme being pictured.
    kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    // The state is chosen to bring out every part at once: a Microsoft calendar for the notice,
    // and 2 + 1 = 3 further alerts, one short of the limit, so the add button stays.
    model->setSelectedCalendarId(QStringLiteral("ms:team"));
    model->setSelectedAlert(fifteenMinutes);
    model->basics().setExtraAlerts({oneHour, oneDay});
    model->basics().setOtherAlerts({-2700});

    // Built after the model and so destroyed before it; the rows inside hold on to the model and
    // must not outlive it. The card has no parent at first and becomes the form's when the layout
    // takes it.
    QWidget form;
    form.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* card = new EditorSection;
    card->setFixedWidth(440);
    // A plain dropdown with one entry fills the place of the first alert's menu. It is not
    // connected to the model, so its text has to match the alert selected above.
    auto* first = new Dropdown;
    first->addItem(title(fifteenMinutes));
    first->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    card->addRow(new EditorRow(QStringLiteral("Alert"), QStringLiteral("bell"), first));
    card->addRow(new ExtraAlertsRows(*model));
    layout->addWidget(card);
    test::saveScreenshot(&form, test::kitTestOutputDirectory(),
                         QStringLiteral("extra-alerts-") + QLatin1String(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Appearances, ExtraAlertsRowsScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app
