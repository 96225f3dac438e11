/*
 * Tests the editor for custom repeat rules, which reads and writes the rule held by an
 * EditorBasics. The view's controls change the rule, and a rule changed elsewhere comes back into
 * the controls, so most tests act on one side and check the other. Weekdays are numbers from 1 for
 * Sunday to 7 for Saturday. The views in the behavior tests are not shown, so visibility is
 * checked with isHidden, which tells what the view itself hid. Each EditorBasics is declared
 * before its view and so outlives it.
 */
#include "Tivani/EditorSections/CustomRepeatView.h"

#include "Tivani/EventEditor/EditorBasics.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/Tivani/Main/LanguageScope.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using core::EventRecurrence;
using End = EventRecurrence::End;
using Frequency = EventRecurrence::Frequency;
using platform::Calendar;
using platform::Date;

// The shared calendar. Tests that depend on the first day of the week derive their own from it
// with withFirstWeekday.
const Calendar prague = test::gregorian("Europe/Prague");
// A Thursday (weekday 5), the 17th.
const Date thursday = test::wallTime(prague, 2026, 12, 17, 9);

// A plain weekly rule: interval one, the given weekdays, no end. It serves both as a starting rule
// and as the expected value.
EventRecurrence weekly(std::vector<int> weekdays) {
    return EventRecurrence(Frequency::weekly, 1, std::move(weekdays), std::nullopt, std::nullopt,
                           std::nullopt, End::never());
}

// Lists the chips in the order in which the view returns them, so it checks order as well as
// content. The number comes from the chip's dynamic "weekday" property; a chip without it would
// read as 0, which is no weekday.
std::vector<int> chipWeekdaysOf(const CustomRepeatView& view) {
    std::vector<int> weekdays;
    for (const QAbstractButton* chip : view.weekdayChips())
        weekdays.push_back(chip->property("weekday").toInt());
    return weekdays;
}

// The result follows the order of the chips, not the order of the clicks or of the stored rule.
// Weekdays 2, 5 and 7 come out ascending when weeks begin on Sunday or Monday, but as 7, 2, 5 when
// they begin on Saturday.
std::vector<int> checkedChips(const CustomRepeatView& view) {
    std::vector<int> weekdays;
    for (const QAbstractButton* chip : view.weekdayChips())
        if (chip->isChecked())
            weekdays.push_back(chip->property("weekday").toInt());
    return weekdays;
}

// Returns null when no chip has the weekday. Callers use the result directly, so they must pass a
// number from 1 to 7.
QAbstractButton* chipFor(const CustomRepeatView& view, int weekday) {
    for (QAbstractButton* chip : view.weekdayChips())
        if (chip->property("weekday").toInt() == weekday)
            return chip;
    return nullptr;
}

// Acts as a user picking an entry. QComboBox emits activated for user choices and not for
// setCurrentIndex, so the signal is sent by hand after the index is set. Entries are found by the
// frequency's integer value, which is how the view stores it as item data.
void chooseFrequency(CustomRepeatView& view, Frequency frequency) {
    QComboBox* picker = view.frequencyPicker();
    const int index = picker->findData(static_cast<int>(frequency));
    picker->setCurrentIndex(index);
    Q_EMIT picker->activated(index);
}

// A calendar with the weekdays its chips should run through, from left to right.
struct ChipOrderCase {
    const char* what;
    Calendar calendar;
    std::vector<int> expected;
};

TEST(CustomRepeatView, ChipsRunFromTheCalendarsFirstWeekday) {
    const ChipOrderCase cases[] = {
        {"weeks from Sunday", prague.withFirstWeekday(1), {1, 2, 3, 4, 5, 6, 7}},
        {"weeks from Monday", prague.withFirstWeekday(2), {2, 3, 4, 5, 6, 7, 1}},
        {"weeks from Saturday", prague.withFirstWeekday(7), {7, 1, 2, 3, 4, 5, 6}},
        {"a Czech calendar begins on Monday",
         test::gregorian("Europe/Prague", "cs_CZ"),
         {2, 3, 4, 5, 6, 7, 1}},
        {"an American calendar begins on Sunday",
         test::gregorian("America/New_York", "en_US"),
         {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const ChipOrderCase& row : cases) {
        SCOPED_TRACE(row.what);
        // The order is checked twice: from the static function, then from the chips of a real
        // view, which could be built in another order.
        EXPECT_EQ(CustomRepeatView::chipWeekdays(row.calendar), row.expected);
        EditorBasics basics;
        CustomRepeatView view(basics, thursday, row.calendar);
        EXPECT_EQ(chipWeekdaysOf(view), row.expected);
        for (const QAbstractButton* chip : view.weekdayChips())
            EXPECT_EQ(chip->text(),
                      CustomRepeatView::shortName(chip->property("weekday").toInt(), row.calendar));
    }
}

TEST(CustomRepeatView, ChipLabelsAreTheShortestWeekdayNamesOfTheEditorsLanguage) {
    // One editor language with the seven chip labels it should give.
    struct Case {
        bool portuguese;
        QStringList expected; // Sunday first
    };
    const Case cases[] = {
        {false, {"S", "M", "T", "W", "T", "F", "S"}},
        {true, {"D", "S", "T", "Q", "Q", "S", "S"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.portuguese ? "Portuguese" : "English");
        // The scope is renewed for each row, so the language of one row does not reach the next.
        test::LanguageScope language(row.portuguese);
        // The calendar's own locale does not decide the language of the chips.
        const Calendar czech = test::gregorian("Europe/Prague", "cs_CZ");
        QStringList names;
        // Letters repeat within a week, such as T for both Tuesday and Thursday, so the whole list
        // is compared in order.
        for (int weekday = 1; weekday <= 7; ++weekday)
            names << CustomRepeatView::shortName(weekday, czech);
        EXPECT_EQ(names, row.expected);
    }
}

TEST(CustomRepeatView, OpensOnAWeeklyRuleForTheStartsWeekdayAndTheLastChipStaysOn) {
    EditorBasics basics;
    basics.openCustom();
    CustomRepeatView view(basics, thursday, prague);
    EXPECT_EQ(view.frequencyPicker()->currentData().toInt(), static_cast<int>(Frequency::weekly));
    EXPECT_EQ(view.intervalStepper()->value(), 1);
    // isVisible() would be false for both rows here because the window was never shown. isHidden()
    // tells them apart.
    EXPECT_FALSE(view.weekdayRow()->isHidden());
    EXPECT_TRUE(view.dayChoiceGroup()->isHidden());
    EXPECT_EQ(checkedChips(view), std::vector<int>{5});
    // The expected text is made from a rule built by hand, so the check holds in whichever
    // language the tests run.
    EXPECT_EQ(view.summaryLabel()->text(),
              weekly({5}).summary(thursday, prague, EventRecurrence::appLocale()));

    // The click would leave a weekly rule without a weekday, so the chip has to return to its
    // checked state and the rule has to stay as it was.
    chipFor(view, 5)->click();
    EXPECT_EQ(checkedChips(view), std::vector<int>{5}) << "the last weekday cannot go";
    EXPECT_EQ(basics.recurrence()->weekdays, std::vector<int>{5});

    // Saturday is clicked before Monday, so the ascending list below shows that the rule is sorted
    // and not kept in click order.
    chipFor(view, 7)->click();
    chipFor(view, 2)->click();
    EXPECT_EQ(basics.recurrence()->weekdays, (std::vector<int>{2, 5, 7})) << "ascending";
    EXPECT_EQ(checkedChips(view), (std::vector<int>{2, 5, 7}));
    // The start's own weekday may go as long as another remains; the guard protects the last chip,
    // not Thursday.
    chipFor(view, 5)->click();
    EXPECT_EQ(checkedChips(view), (std::vector<int>{2, 7}));
    EXPECT_EQ(view.summaryLabel()->text(),
              weekly({2, 7}).summary(thursday, prague, EventRecurrence::appLocale()));
}

TEST(CustomRepeatView, ChangingTheFrequencyDropsTheDaysAndSwapsTheControls) {
    // The option names below are English literals, so the language is fixed for this test.
    test::LanguageScope english(false);
    EditorBasics basics;
    // The rule leaves out the start's weekday, 5. The view has to show the stored days as they
    // are, without adding Thursday to them.
    basics.setRecurrence(weekly({2, 4}));
    CustomRepeatView view(basics, thursday, prague);
    EXPECT_EQ(checkedChips(view), (std::vector<int>{2, 4}));

    chooseFrequency(view, Frequency::monthly);
    EXPECT_TRUE(view.weekdayRow()->isHidden());
    EXPECT_FALSE(view.dayChoiceGroup()->isHidden());
    // A monthly rule with no day chosen yet starts on the day of the month, taken from the start
    // date.
    EXPECT_TRUE(view.onDayOption()->isChecked());
    EXPECT_EQ(view.onDayOption()->accessibleName(), QStringLiteral("On day 17"));
    EXPECT_EQ(view.onWeekdayOption()->accessibleName(),
              EditorBasics::nthWeekdayLabel(thursday, prague));

    // Going back to weekly does not bring back Monday and Wednesday: the earlier change dropped
    // them, and the start date supplies the day.
    chooseFrequency(view, Frequency::weekly);
    EXPECT_EQ(checkedChips(view), std::vector<int>{5}) << "only the start's weekday again";

    chooseFrequency(view, Frequency::daily);
    EXPECT_TRUE(view.weekdayRow()->isHidden());
    EXPECT_TRUE(view.dayChoiceGroup()->isHidden());
    EXPECT_EQ(basics.recurrence()->frequency, Frequency::daily);
}

TEST(CustomRepeatView, MonthlyAndYearlyChooseBetweenTheDayAndTheNthWeekday) {
    // The 31st of December 2026 is the last Thursday of its month.
    const Date lastDay = test::wallTime(prague, 2026, 12, 31, 9);
    test::LanguageScope english(false);
    // Both frequencies offer the same two options, so one body covers them; the stored month is
    // the yearly extra.
    for (const Frequency frequency : {Frequency::monthly, Frequency::yearly}) {
        SCOPED_TRACE(EventRecurrence::rawValue(frequency).toStdString());
        EditorBasics basics;
        basics.setRecurrence(EventRecurrence(frequency, 1, {}, std::nullopt, std::nullopt,
                                             std::nullopt, End::never()));
        CustomRepeatView view(basics, lastDay, prague);
        EXPECT_EQ(view.onDayOption()->accessibleName(), QStringLiteral("On day 31"));

        // The two options exclude each other in the rule as well as on screen: choosing one must
        // clear the field the other writes.
        view.onWeekdayOption()->click();
        ASSERT_TRUE(basics.recurrence()->nthWeekday.has_value());
        // The Thursdays of this month are the 3rd, 10th, 17th, 24th and 31st. The last is stored
        // as -1 and not as 5, so the rule also has a match in months with four Thursdays.
        EXPECT_EQ(*basics.recurrence()->nthWeekday, (EventRecurrence::NthWeekday{5, -1}));
        EXPECT_FALSE(basics.recurrence()->dayOfMonth.has_value());
        EXPECT_TRUE(view.onWeekdayOption()->isChecked());
        if (frequency == Frequency::yearly) {
            EXPECT_EQ(basics.recurrence()->month, 12) << "the start's month is stored";
        }

        view.onDayOption()->click();
        EXPECT_FALSE(basics.recurrence()->nthWeekday.has_value());
        EXPECT_EQ(basics.recurrence()->dayOfMonth, 31);
        EXPECT_TRUE(view.onDayOption()->isChecked());
    }
}

// The weekday option says what the rule it writes does: a yearly rule repeats in the start's
// month, not every month.
TEST(CustomRepeatView, TheWeekdayOptionNamesTheFrequencyItWrites) {
    // A language and a frequency with the full text expected of the weekday option. The start is
    // the 17th, the third Thursday after the 3rd and the 10th.
    struct Case {
        const char* what;
        bool portuguese;
        Frequency frequency;
        QString expected;
    };
    const Case cases[] = {
        {"monthly in English", false, Frequency::monthly,
         QStringLiteral("Monthly on the third Thursday of the month")},
        {"yearly in English", false, Frequency::yearly,
         QStringLiteral("Yearly on the third Thursday of December")},
        {"monthly in Portuguese", true, Frequency::monthly,
         QStringLiteral("A terceira quinta do mês")},
        {"yearly in Portuguese", true, Frequency::yearly,
         QStringLiteral("A terceira quinta de dezembro")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        test::LanguageScope language(row.portuguese);
        EXPECT_EQ(CustomRepeatView::weekdayOptionTitle(row.frequency, thursday, prague),
                  row.expected);

        EditorBasics basics;
        // Begins with a weekly rule, so the option's text has to come from the frequency change
        // that follows.
        basics.openCustom();
        CustomRepeatView view(basics, thursday, prague);
        chooseFrequency(view, row.frequency);
        // The wording is in two places, the button's accessible name and a separate label, and the
        // two must agree. The label is looked up by its text because the group holds several.
        EXPECT_EQ(view.onWeekdayOption()->accessibleName(), row.expected);
        QStringList texts;
        for (const QLabel* label : view.dayChoiceGroup()->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(row.expected)) << texts.join(u'|').toStdString();

        view.onWeekdayOption()->click();
        ASSERT_TRUE(basics.recurrence().has_value());
        EXPECT_EQ(basics.recurrence()->frequency, row.frequency);
        // The first letter is cut off before comparing, so the summary may put other words first
        // or write that letter in another case.
        EXPECT_TRUE(view.summaryLabel()->text().endsWith(row.expected.mid(1)))
            << "the summary of the rule written reads the same: "
            << view.summaryLabel()->text().toStdString();
    }
}

TEST(CustomRepeatView, ClickingAnOptionsTextChoosesIt) {
    EditorBasics basics;
    // A monthly rule is needed for the day options to be on offer.
    basics.choose(core::RecurrencePreset::monthly);
    CustomRepeatView view(basics, thursday, prague);
    QLabel* text = nullptr;
    // The label is found by its text, which both sides make in the current language, so no
    // language has to be fixed here.
    for (QLabel* label : view.dayChoiceGroup()->findChildren<QLabel*>())
        if (label->text() == EditorBasics::nthWeekdayLabel(thursday, prague))
            text = label;
    ASSERT_NE(text, nullptr);
    // The view has not been laid out, so the label gets its natural size to make sure that the
    // point (4, 4) lies inside it.
    text->resize(text->sizeHint());
    const QPointF inside(4, 4);
    // The events go straight to the label, so no hit test or shown window is needed. The release
    // lists no pressed buttons, because that argument describes the state after the event.
    QMouseEvent press(QEvent::MouseButtonPress, inside, text->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, text->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(text, &press);
    QApplication::sendEvent(text, &release);
    EXPECT_TRUE(view.onWeekdayOption()->isChecked());
    EXPECT_EQ(basics.recurrence()->nthWeekday, EventRecurrence::NthWeekday::of(thursday, prague));
}

TEST(CustomRepeatView, TheIntervalStepperStaysWithinOneToNinetyNineAndStoresTheDay) {
    EditorBasics basics;
    // Without a weekday in the rule, the chips fall back on the start's weekday.
    basics.setRecurrence(EventRecurrence::weekly()); // no weekday of its own
    CustomRepeatView view(basics, thursday, prague);
    view.intervalStepper()->setValue(3);
    EXPECT_EQ(basics.recurrence()->interval, 3);
    // A change to the interval also writes the implied Thursday into the rule, so the rule then
    // states the day the user saw.
    EXPECT_EQ(basics.recurrence()->weekdays, std::vector<int>{5}) << "the implied day is kept";
    // From 3 this would reach 203 and stops at 99; the next step would reach -401 and stops at 1.
    view.intervalStepper()->stepBy(200);
    EXPECT_EQ(basics.recurrence()->interval, 99);
    view.intervalStepper()->stepBy(-500);
    EXPECT_EQ(basics.recurrence()->interval, 1);
}

TEST(CustomRepeatView, AnUnreadableRuleShowsWeeklyUntilTheFirstChangeStoresARealRule) {
    EditorBasics basics;
    // Marks the event as having a rule that could not be understood, which leaves the view no rule
    // to display.
    basics.setHasUnknownRecurrence(true);
    CustomRepeatView view(basics, thursday, prague);
    EXPECT_EQ(view.frequencyPicker()->currentData().toInt(), static_cast<int>(Frequency::weekly));
    EXPECT_EQ(checkedChips(view), std::vector<int>{5});
    // The change starts from the displayed fallback, so Monday is added to Thursday. It also
    // clears the unknown mark, after which the stored rule is the real one.
    chipFor(view, 2)->click();
    EXPECT_FALSE(basics.hasUnknownRecurrence());
    EXPECT_EQ(basics.recurrence(), weekly({2, 5}));
}

TEST(CustomRepeatView, FollowsTheRuleWhenItChangesElsewhere) {
    EditorBasics basics;
    basics.openCustom();
    CustomRepeatView view(basics, thursday, prague);
    // The rule changes behind the view's back. Its controls have to follow without being rebuilt
    // or told by the test.
    basics.choose(core::RecurrencePreset::monthly);
    EXPECT_EQ(view.frequencyPicker()->currentData().toInt(), static_cast<int>(Frequency::monthly));
    EXPECT_FALSE(view.dayChoiceGroup()->isHidden());
}

// A color scheme with the short name that ends the test's name and the file name.
struct Appearance {
    const char* name;
    kit::OrvoColorScheme scheme;
};

// Shared setup for the pictures: each test runs once for each color scheme.
class CustomRepeatViewScreenshot : public ::testing::TestWithParam<Appearance> {
protected:
    // Runs before the test body, so the view is created under the scheme it is drawn in.
    void SetUp() override {
        kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    // The view is drawn without a parent, so it has to fill its own background. The file name
    // joins the two parts, as in "custom-repeat-weekly-dark".
    void save(CustomRepeatView& view, const char* what) {
        view.setAutoFillBackground(true);
        test::saveScreenshot(&view, test::kitTestOutputDirectory(),
                             QLatin1String(what) + u'-' + QLatin1String(GetParam().name));
    }
};

TEST_P(CustomRepeatViewScreenshot, WeeklyRule) {
    EditorBasics basics;
    // Every second week on Monday, Wednesday and Thursday, ending after eight times, so that the
    // picture shows more than default values.
    basics.setRecurrence(EventRecurrence(Frequency::weekly, 2, {2, 4, 5}, std::nullopt,
                                         std::nullopt, std::nullopt, End::count(8)));
    CustomRepeatView view(basics, thursday, prague.withFirstWeekday(2));
    save(view, "custom-repeat-weekly");
}

TEST_P(CustomRepeatViewScreenshot, MonthlyRule) {
    EditorBasics basics;
    // The third Thursday matches the start date, so the weekday option is the one to appear
    // chosen; the rule ends on a date instead of after a count.
    basics.setRecurrence(EventRecurrence(Frequency::monthly, 1, {}, std::nullopt,
                                         EventRecurrence::NthWeekday{5, 3}, std::nullopt,
                                         End::until(test::wallTime(prague, 2027, 6, 30))));
    CustomRepeatView view(basics, thursday, prague);
    save(view, "custom-repeat-monthly");
}

INSTANTIATE_TEST_SUITE_P(Appearances, CustomRepeatViewScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app
