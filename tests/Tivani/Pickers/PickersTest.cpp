/*
 * Checks the time zone list and its combo box, the month picker, and the free-day view, all
 * against fixed inputs. Zone tests go from the bottom up: offset text first, then the ordered
 * options, then the list of known names, and last the picker fed with that list. Dates come from
 * two constants or a FixedDateProvider, so the real clock never decides a result. The month picker
 * and the free-day view are driven through their buttons, steppers and subjects, and the outcome
 * is read back right after each action.
 */
#include "Tivani/Pickers/FreeDayOrvitoView.h"
#include "Tivani/Pickers/MonthPickerViewController.h"
#include "Tivani/Pickers/TimeZoneOptions.h"
#include "Tivani/Pickers/TimeZonePicker.h"

#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"
#include "platform/foundation/Calendar.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/ImmediateScheduler.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/RoridoDizi/FixedDateProvider.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>

using orvo::app::gmtDisplayString;
using orvo::app::IanaZoneNames;
using orvo::app::knownTimeZoneIdentifiers;
using orvo::app::MonthPickerViewController;
using orvo::app::timeZoneOptions;
using orvo::app::TimeZonePicker;
using orvo::app::FreeDayOrvito::makeView;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::Locale;
using orvo::platform::TimeZone;
using orvo::platform::rx::BehaviorSubject;
using orvo::platform::rx::DisposeBag;
using orvo::platform::rx::ImmediateScheduler;
using orvo::test::FixedDateProvider;
using orvo::test::InMemoryPreferences;
using SelectedYearMonth = MonthPickerViewController::SelectedYearMonth;

namespace {

// 2026-01-15 12:00 UTC: winter in the north.
const Date january = Date::fromSecondsSince1970(1'768'478'400);
// 2026-07-15 12:00 UTC: summer in the north.
const Date july = Date::fromSecondsSince1970(1'784'116'800);

// The argument is an offset in seconds, and the sign has to be split off before hours and minutes
// are taken. For -12600 the magnitude gives 3 hours and 30 minutes, hence GMT-03:30; rounding the
// hours down instead would give -04:30.
TEST(GmtDisplayString, ShowsSignHoursAndMinutes) {
    EXPECT_EQ(gmtDisplayString(0), QStringLiteral("GMT+00:00"));
    EXPECT_EQ(gmtDisplayString(-3 * 3600), QStringLiteral("GMT-03:00"));
    // 5 * 3600 + 45 * 60 is 20700 seconds, an offset that is not a whole or half hour, so the
    // minutes can't be assumed to be 00 or 30.
    EXPECT_EQ(gmtDisplayString(5 * 3600 + 45 * 60), QStringLiteral("GMT+05:45"));
    EXPECT_EQ(gmtDisplayString(-(3 * 3600 + 30 * 60)), QStringLiteral("GMT-03:30"));
}

// Offsets depend on the date passed in, so the same identifiers are listed once for winter and
// once for summer.
TEST(TimeZoneOptions, AreOrderedByOffsetThenByName) {
    // The input is deliberately out of order, and Not/AZone names no real zone: six identifiers go
    // in and five titles come out, so an unknown name is dropped rather than shown with a zero
    // offset.
    const QStringList identifiers{
        QStringLiteral("Europe/London"),      QStringLiteral("Asia/Kolkata"),
        QStringLiteral("Africa/Accra"),       QStringLiteral("America/St_Johns"),
        QStringLiteral("Atlantic/Reykjavik"), QStringLiteral("Not/AZone")};
    const auto winter = timeZoneOptions(january, Locale(QStringLiteral("en_US")), identifiers);
    QStringList titles;
    for (const auto& option : winter)
        titles.append(option.title());
    // Accra, Reykjavik and London share offset zero in January, so only their names decide their
    // order. St John's comes first because its offset is negative, which a sort on the title text
    // would not ensure.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("(GMT-03:30) America/St_Johns"),
                                   QStringLiteral("(GMT+00:00) Africa/Accra"),
                                   QStringLiteral("(GMT+00:00) Atlantic/Reykjavik"),
                                   QStringLiteral("(GMT+00:00) Europe/London"),
                                   QStringLiteral("(GMT+05:30) Asia/Kolkata")}));

    // Summer time moves London out of the GMT group.
    const auto summer = timeZoneOptions(july, Locale(QStringLiteral("en_US")), identifiers);
    // London stays at index 3 in July, after Accra and Reykjavik and before Kolkata at +05:30;
    // what changes is its offset, from +00:00 to +01:00.
    EXPECT_EQ(summer[3].title(), QStringLiteral("(GMT+01:00) Europe/London"));
}

// Called without names, the list comes from the machine's own data, so the size is only given a
// loose lower bound and one long-standing name is looked up.
TEST(TimeZoneOptions, TheDatabaseListHoldsTheLocations) {
    const QStringList known = knownTimeZoneIdentifiers();
    EXPECT_GT(known.size(), 300);
    EXPECT_TRUE(known.contains(QStringLiteral("Europe/Paris")));
}

// A few lines as the system's compact zone database writes them: renamed zones with their old
// names as links, or as zones of their own whose old names link elsewhere, and zones folded
// into others (which keep their own names in the list).
const char* const tzdataExcerpt = "# version 2025b\n"
                                  "Z Asia/Kolkata 5:53:28 - LMT 1854 Jun 28\n"
                                  "L Etc/UTC UTC\n"
                                  "L America/Nuuk America/Godthab\n"
                                  "L Asia/Kolkata Asia/Calcutta\n"
                                  "L Asia/Ho_Chi_Minh Asia/Saigon\n"
                                  "L Europe/Kyiv Europe/Kiev\n"
                                  "L Europe/Berlin Europe/Oslo\n"
                                  "L Europe/Brussels Europe/Amsterdam\n"
                                  "Z Africa/Asmara 2:35:32 - LMT 1870\n"
                                  "L Africa/Nairobi Africa/Asmera\n";

// In the excerpt an L line gives the target first and the other name second. Being a link is not
// enough to be left out: Europe/Oslo links to Berlin and stays, while Europe/Kiev goes because
// Europe/Kyiv is the same place renamed. Africa/Asmera has to go too, although its link points to
// Nairobi and not to Asmara.
TEST(TimeZoneOptions, ListUtcAndTheSystemDatabasesNamesOncePerZone) {
    // America/Sao_Paulo does not occur in the excerpt yet must be listed, so the excerpt adjusts
    // the names of a wider list and does not replace it.
    QStringList known =
        knownTimeZoneIdentifiers(IanaZoneNames::fromTzdataText(QString::fromLatin1(tzdataExcerpt)));
    struct Case {
        const char* identifier;
        bool listed;
    } cases[] = {
        {"UTC", true},
        {"America/Sao_Paulo", true},
        {"Asia/Kolkata", true},
        {"Asia/Calcutta", false},
        {"Europe/Kyiv", true},
        {"Europe/Kiev", false},
        {"Asia/Ho_Chi_Minh", true},
        {"Asia/Saigon", false},
        {"America/Nuuk", true},
        {"America/Godthab", false},
        {"Europe/Oslo", true},
        {"Europe/Amsterdam", true},
        {"Europe/Berlin", true},
        {"Africa/Asmara", true},
        {"Africa/Asmera", false},
        {"Africa/Nairobi", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(known.contains(QString::fromLatin1(c.identifier)), c.listed) << c.identifier;
    // removeDuplicates returns how many entries it took out, so zero means that no name occurs
    // twice. It changes the list, which is why this check stands last and the list is not const.
    EXPECT_EQ(known.removeDuplicates(), 0);
}

// Repeats the main name checks with the installed database. The skip leaves the test at once, so a
// system without that file reports neither success nor failure for the names below.
TEST(TimeZoneOptions, TheSystemsOwnDatabaseGivesTheCurrentNames) {
    const QStringList known = knownTimeZoneIdentifiers();
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/tzdata.zi")))
        GTEST_SKIP() << "no tzdata on this system";
    EXPECT_TRUE(known.contains(QStringLiteral("Asia/Kolkata")));
    EXPECT_TRUE(known.contains(QStringLiteral("UTC")));
    EXPECT_FALSE(known.contains(QStringLiteral("Asia/Calcutta")));
}

// Whatever zone the machine runs in: the user's zone is one entry with its offset, also when
// it arrives under another of its names.
TEST(TimeZonePicker, ShowsTheSelectedZoneOnceWithItsOffset) {
    const QStringList known =
        knownTimeZoneIdentifiers(IanaZoneNames::fromTzdataText(QString::fromLatin1(tzdataExcerpt)));
    // `selected` is what the caller sets and `reported` what the picker gives back; they differ
    // when an old name is turned into the listed one, as Asia/Calcutta into Asia/Kolkata.
    // `isExtraEntry` marks a valid zone that the list lacks.
    struct Case {
        const char* selected;
        const char* shown;
        const char* reported;
        bool isExtraEntry;
    } cases[] = {
        {"UTC", "(GMT+00:00) UTC", "UTC", false},
        {"America/Sao_Paulo", "(GMT-03:00) America/Sao_Paulo", "America/Sao_Paulo", false},
        {"Asia/Kolkata", "(GMT+05:30) Asia/Kolkata", "Asia/Kolkata", false},
        {"Asia/Calcutta", "(GMT+05:30) Asia/Kolkata", "Asia/Kolkata", false},
        {"Etc/UTC", "(GMT+00:00) UTC", "UTC", false},
        {"Etc/GMT-3", "(GMT+03:00) Etc/GMT-3", "Etc/GMT-3", true},
    };
    // One picker serves all the cases, so each selection also has to undo what the one before it
    // left behind. The count is taken before the first selection, as the size without an extra
    // entry.
    TimeZonePicker picker(january, Locale(QStringLiteral("en_US")), known);
    const int listed = picker.count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        picker.setSelectedIdentifier(QString::fromLatin1(c.selected));
        EXPECT_EQ(picker.currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(picker.selectedIdentifier(), QString::fromLatin1(c.reported));
        // Etc/GMT-3 adds one entry; the zones before it must add none, even when they arrive under
        // another name. The Etc names carry the reverse sign, so Etc/GMT-3 is shown as GMT+03:00.
        EXPECT_EQ(picker.count(), c.isExtraEntry ? listed + 1 : listed);
        // findText returns the first match, so a second entry with the same text higher up in the
        // list would make the two indexes differ.
        EXPECT_EQ(picker.findText(QString::fromLatin1(c.shown)), picker.currentIndex());
    }
}

// An identifier that can't be resolved is still kept and reported back unchanged, so opening the
// picker on such a value does not lose it.
TEST(TimeZonePicker, KeepsAnUnknownZoneAsOneExtraEntry) {
    const QStringList identifiers{QStringLiteral("Europe/Paris"), QStringLiteral("Asia/Tokyo")};
    TimeZonePicker picker(january, Locale(QStringLiteral("en_US")), identifiers);
    ASSERT_EQ(picker.count(), 2);
    picker.setSelectedIdentifier(QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(picker.selectedIdentifier(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("(GMT+09:00) Asia/Tokyo"));

    // Two unknown zones in a row leave 2 + 1 entries, not 4: the second takes the place of the
    // first.
    picker.setSelectedIdentifier(QStringLiteral("Mars/Olympus_Mons"));
    picker.setSelectedIdentifier(QStringLiteral("Moon/Tranquility"));
    EXPECT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.selectedIdentifier(), QStringLiteral("Moon/Tranquility"));

    // Going back to a listed zone removes the extra entry, so the count returns to 2.
    picker.setSelectedIdentifier(QStringLiteral("Europe/Paris"));
    EXPECT_EQ(picker.count(), 2);
    EXPECT_EQ(picker.selectedIdentifier(), QStringLiteral("Europe/Paris"));
}

// Sets up a picker on a January date in UTC with English names and records every report it makes.
// The tests compare that record with the picker's own state, which shows whether a change was
// announced as well as made.
class MonthPicker : public ::testing::Test {
protected:
    MonthPicker()
        : dates_(Calendar(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")),
                          TimeZone::utc()),
                 january),
          scaling_(1.0), picker_(dates_, scaling_.asObservable()) {
        picker_.onSelect = [this](SelectedYearMonth selected) { selections_.push_back(selected); };
    }

    // Counts over all the buttons instead of looking at one, so a month that stays checked beside
    // the new one is noticed.
    int checkedButtons() const {
        return int(std::count_if(picker_.monthButtons().begin(), picker_.monthButtons().end(),
                                 [](const QPushButton* button) { return button->isChecked(); }));
    }

    // The picker is built from the date provider and the scaling subject, so both are declared
    // before it; members are constructed in this order and destroyed in reverse.
    FixedDateProvider dates_;
    BehaviorSubject<double> scaling_;
    MonthPickerViewController picker_;
    std::vector<SelectedYearMonth> selections_;
};

// update sets the state from outside, so it must not call onSelect. Months count from 1 and
// buttons from 0: July is month 7 and button 6. Before the first update no button is checked.
TEST_F(MonthPicker, OpeningForADateSelectsWithoutReporting) {
    EXPECT_EQ(checkedButtons(), 0);
    picker_.update(july);
    EXPECT_EQ(picker_.selectedYear(), 2026);
    EXPECT_EQ(picker_.selectedMonth(), 7);
    EXPECT_TRUE(selections_.empty());
    EXPECT_EQ(checkedButtons(), 1);
    EXPECT_TRUE(picker_.monthButtons()[6]->isChecked());
    EXPECT_EQ(picker_.monthButtons()[0]->text(), QStringLiteral("Jan"));
}

// From July 2026 two steps give 2027 and 2028 with the month kept. Clicking July again changes
// nothing but is reported all the same, and button 1 then gives February, so four actions make
// four reports.
TEST_F(MonthPicker, SteppingAndClickingReportEveryChoice) {
    picker_.update(july);
    picker_.stepper()->stepUp();
    picker_.stepper()->stepUp();
    picker_.monthButtons()[6]->click();
    picker_.monthButtons()[1]->click();
    EXPECT_EQ(selections_,
              (std::vector<SelectedYearMonth>{{2027, 7}, {2028, 7}, {2028, 7}, {2028, 2}}));
    EXPECT_EQ(checkedButtons(), 1);
    EXPECT_TRUE(picker_.monthButtons()[1]->isChecked());
}

// A year out of range is moved to the nearest limit, 1990 to 2000 and 2200 to 2100, and the
// stepper has to show the same value as the picker.
TEST_F(MonthPicker, YearsStayWithinTwoThousandAndTwentyOneHundred) {
    struct Case {
        const char* what;
        int year;
        int expected;
    };
    const Case cases[] = {{"below", 1990, 2000}, {"above", 2200, 2100}, {"inside", 2050, 2050}};
    for (const Case& c : cases) {
        picker_.setSelectedYear(c.year);
        EXPECT_EQ(picker_.selectedYear(), c.expected) << c.what;
        EXPECT_EQ(picker_.stepper()->value(), c.expected) << c.what;
    }
    // At the upper limit a step has no effect: the year neither passes 2100 nor wraps round to
    // 2000.
    picker_.setSelectedYear(2100);
    picker_.stepper()->stepUp();
    EXPECT_EQ(picker_.selectedYear(), 2100);
}

// The year step comes first because the menu must still be open for the month click that follows.
// Button 0 is January, the month already selected, so even a click that keeps the month closes the
// menu.
TEST(MonthPickerMenu, AMonthClickClosesTheMenuAYearStepDoesNot) {
    FixedDateProvider dates(
        Calendar(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")), TimeZone::utc()),
        january);
    BehaviorSubject<double> scaling(1.0);
    auto* picker = new MonthPickerViewController(dates, scaling.asObservable());
    std::unique_ptr<QMenu> menu(MonthPickerViewController::makeMenu(picker));
    picker->update(january);
    // popup returns at once, whereas exec would wait in its own event loop until the menu closed.
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(menu->isVisible());
    picker->stepper()->stepUp();
    EXPECT_TRUE(menu->isVisible());
    picker->monthButtons()[0]->click();
    EXPECT_FALSE(menu->isVisible());
}

// One view goes through all the cases, so the sequence checks hiding and showing again. Three
// conditions have to hold together: the day is empty, no search is running and the mascot is on.
TEST(FreeDayOrvito, ShowsOnlyOnAnEmptyDayWithoutSearchWhileTheMascotIsOn) {
    InMemoryPreferences defaults;
    BehaviorSubject<bool> empty(false);
    BehaviorSubject<bool> searching(false);
    DisposeBag bag;
    std::unique_ptr<QWidget> view(makeView(empty.asObservable(), searching.asObservable(), bag,
                                           defaults, ImmediateScheduler::instance()));
    struct Case {
        const char* what;
        bool isEmpty;
        bool isSearching;
        bool mascotOn;
        bool shown;
    };
    const Case cases[] = {
        {"a day with events", false, false, true, false},
        {"an empty day", true, false, true, true},
        {"an empty day while searching", true, true, true, false},
        {"an empty day again", true, false, true, true},
        {"the mascot switched off, at the next change", true, false, false, false},
    };
    for (const Case& c : cases) {
        // The preference is written before the subjects emit, since the last case expects a new
        // value to count at the next change and not by itself. Sending the opposite search state
        // first makes sure there is such a change, even where a case repeats the value of the one
        // before.
        defaults.setValue(orvo::kit::OrvoOrvitoPreference::defaultsKey(), c.mascotOn);
        searching.onNext(!c.isSearching);
        searching.onNext(c.isSearching);
        empty.onNext(c.isEmpty);
        // isHidden asks about the widget's own state, so the answer does not depend on a visible
        // parent.
        EXPECT_EQ(!view->isHidden(), c.shown) << c.what;
    }
    EXPECT_EQ(view->accessibleName(), QStringLiteral("Free day"));
}

} // namespace
