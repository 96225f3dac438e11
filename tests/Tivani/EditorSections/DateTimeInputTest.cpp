/*
 * Tests a date field and a time field that together edit one instant, shown in a given time zone
 * and in the user's formats. An edit replaces the parts its field shows, keeps the rest and is
 * reported once through dateEdited; values set by the owner are shown without a report. Wall times
 * skipped by a clock change are moved to the first time that exists. Format tests cover the
 * translation of ICU patterns into Qt's. Expected instants are seconds since 1970 in UTC, so they
 * do not depend on the machine's zone.
 */
#include "Tivani/EditorSections/DateTimeInput.h"
#include "Tivani/EditorSections/DateTimeInputFormats.h"

#include "Tivani/Controls/InputBorder.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/support/Screenshot.h"

#include <QDateEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace orvo::app {
namespace {

using platform::Date;
using platform::TimeZone;

// The lookup's result is dereferenced unchecked, so the identifier must be one that it finds.
TimeZone zone(const char* identifier) {
    return *TimeZone::fromIdentifier(QString::fromLatin1(identifier));
}

// 2026-07-15 16:00:42 UTC: 09:00:42 in Los Angeles, past midnight of the 16th in Singapore.
const Date julyAfternoonUtc = Date::fromSecondsSince1970(1'784'131'242);

// Collects the reported edits in order. The connection holds this object's address, so a recorder
// must not be copied or moved, and its input must not report anything after the recorder is gone.
// The tests declare it after the input and make their edits while both exist.
struct Recorder {
    explicit Recorder(DateTimeInput& input) {
        QObject::connect(&input, &DateTimeInput::dateEdited,
                         [this](Date date) { edits.push_back(date); });
    }
    std::vector<Date> edits;
};

// A zone with the date and the time the fields should show there for the one instant used.
struct ShownCase {
    const char* what;
    const char* zone;
    QDate date;
    QTime time;
};

TEST(DateTimeInput, ShowsTheWallClockOfItsZoneNotTheSystems) {
    const ShownCase cases[] = {
        {"eight hours behind UTC in summer", "America/Los_Angeles", QDate(2026, 7, 15),
         QTime(9, 0)},
        {"eight hours ahead: already the next day", "Asia/Singapore", QDate(2026, 7, 16),
         QTime(0, 0)},
    };
    for (const ShownCase& row : cases) {
        SCOPED_TRACE(row.what);
        // 16:00:42 UTC is seven hours later than Los Angeles, hence 09:00, and eight hours earlier
        // than Singapore, hence 00:00 on the 16th. The expected times have no seconds because the
        // field's value leaves them out.
        DateTimeInput input(julyAfternoonUtc, true, zone(row.zone), false);
        EXPECT_EQ(input.dateField()->date(), row.date);
        EXPECT_EQ(input.timeField()->time(), row.time);
    }
}

TEST(DateTimeInput, ChangingTheZoneShowsTheSameInstantAnew) {
    DateTimeInput input(julyAfternoonUtc, true, zone("America/Los_Angeles"), false);
    Recorder recorder(input);
    input.setTimeZone(zone("Asia/Singapore"));
    EXPECT_EQ(input.timeField()->time(), QTime(0, 0));
    // The instant has to stay equal to the second, although the fields do not show the seconds.
    EXPECT_EQ(input.date(), julyAfternoonUtc);
    EXPECT_TRUE(recorder.edits.empty()) << "showing is not editing";
}

// editsDate tells which field is changed; the value for the other field is left empty and not
// used.
struct EditCase {
    const char* what;
    bool editsDate;
    QDate date;
    QTime time;
    Date expected;
};

TEST(DateTimeInput, EachFieldChangesOnlyTheComponentsItShows) {
    const EditCase cases[] = {
        // 2026-12-01 09:00:42 PST: the clock time and the seconds stay across the zone's
        // change to winter time.
        {"a new day keeps the clock time and seconds",
         true,
         QDate(2026, 12, 1),
         {},
         Date::fromSecondsSince1970(1'796'144'442)},
        // 2026-07-15 18:30:42 PDT, which is already the 16th in UTC.
        {"a new time keeps the day and seconds",
         false,
         {},
         QTime(18, 30),
         Date::fromSecondsSince1970(1'784'165'442)},
    };
    for (const EditCase& row : cases) {
        SCOPED_TRACE(row.what);
        DateTimeInput input(julyAfternoonUtc, true, zone("America/Los_Angeles"), false);
        Recorder recorder(input);
        if (row.editsDate)
            input.dateField()->setDate(row.date);
        else
            input.timeField()->setTime(row.time);
        // Stops the test when nothing was reported, since front() on an empty vector is undefined.
        // It also catches an edit reported twice, for example when the input refreshes its fields
        // in response.
        ASSERT_EQ(recorder.edits.size(), 1u);
        EXPECT_EQ(recorder.edits.front(), row.expected)
            << recorder.edits.front().debugDescription().toStdString();
        EXPECT_EQ(input.date(), row.expected);
    }
}

TEST(DateTimeInput, ATimeTheClockSkipsBecomesTheFirstTimeAfterTheGap) {
    // 2026-03-29 00:15 UTC, 01:15 in Prague; at 02:00 the clocks there jump to 03:00.
    DateTimeInput input(Date::fromSecondsSince1970(1'774'743'300), true, zone("Europe/Prague"),
                        false);
    Recorder recorder(input);
    input.timeField()->setTime(QTime(2, 30));
    ASSERT_EQ(recorder.edits.size(), 1u);
    // The accepted range runs from the first instant after the gap to the typed 02:30 moved on by
    // the skipped hour. The next test pins the exact value.
    const double utcSeconds = recorder.edits.front().secondsSince1970();
    EXPECT_GE(utcSeconds, 1'774'746'000) << "not before 03:00 CEST";
    EXPECT_LE(utcSeconds, 1'774'747'800) << "not after 03:30 CEST";
}

// A wall time that does not exist in the zone is kept as the first time after the clocks'
// jump, and the fields move to it at once: what they show is what is saved.
TEST(DateTimeInput, ATimeTheClockSkipsIsShownAsTheTimeItKeeps) {
    // An input before the edit, the one value typed, and both results: the instant kept and the
    // time the field then shows.
    struct Case {
        const char* what;
        const char* zone;
        Date before;
        QDate typedDate; // none: the time is typed
        QTime typedTime;
        Date kept;
        QTime shown;
    };
    const Case cases[] = {
        // 2026-03-29 in Prague: 02:00 CET becomes 03:00 CEST (01:00 UTC).
        {"half past two typed on the night Prague springs forward",
         "Europe/Prague",
         Date::fromSecondsSince1970(1'774'743'300),
         {},
         QTime(2, 30),
         Date::fromSecondsSince1970(1'774'746'000),
         QTime(3, 0)},
        // 2026-03-28 02:30 CET, moved to the next day, which has no 02:30.
        {"a day whose clock skips the time already shown",
         "Europe/Prague",
         Date::fromSecondsSince1970(1'774'661'400),
         QDate(2026, 3, 29),
         {},
         Date::fromSecondsSince1970(1'774'746'000),
         QTime(3, 0)},
        // 2018-11-04 in São Paulo: midnight became 01:00 (03:00 UTC).
        {"half past midnight typed on São Paulo's last spring-forward day",
         "America/Sao_Paulo",
         Date::fromSecondsSince1970(1'541'300'400 + 3600),
         {},
         QTime(0, 30),
         Date::fromSecondsSince1970(1'541'300'400),
         QTime(1, 0)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        DateTimeInput input(row.before, true, zone(row.zone), false);
        Recorder recorder(input);
        // A default QDate is invalid, which marks the rows where the time is typed.
        if (row.typedDate.isValid())
            input.dateField()->setDate(row.typedDate);
        else
            input.timeField()->setTime(row.typedTime);
        ASSERT_EQ(recorder.edits.size(), 1u);
        EXPECT_EQ(recorder.edits.front(), row.kept)
            << recorder.edits.front().debugDescription().toStdString();
        // Checked after the single report was counted, so the correction of the field must not
        // count as a second edit.
        EXPECT_EQ(input.timeField()->time(), row.shown);
        // Moving past the gap must not carry the date to another day.
        if (row.typedDate.isValid()) {
            EXPECT_EQ(input.dateField()->date(), row.typedDate);
        }
    }
}

TEST(DateTimeInput, WithoutTimeOnlyTheDateFieldShowsAndTheTimeOfDayStays) {
    QWidget host;
    auto* input =
        new DateTimeInput(julyAfternoonUtc, false, zone("America/Los_Angeles"), false, &host);
    Recorder recorder(*input);
    // isVisibleTo tells whether the field would show if the host did, so the host does not have to
    // be opened.
    EXPECT_TRUE(input->dateField()->isVisibleTo(&host));
    EXPECT_FALSE(input->timeField()->isVisibleTo(&host));
    input->dateField()->setDate(QDate(2026, 7, 16));
    ASSERT_EQ(recorder.edits.size(), 1u);
    // The clock time and the hidden seconds are kept. One day is exactly 86,400 seconds here
    // because Los Angeles does not change its clocks between these two dates.
    EXPECT_EQ(recorder.edits.front(), julyAfternoonUtc.addingSeconds(86'400));

    input->setShowTime(true);
    EXPECT_TRUE(input->timeField()->isVisibleTo(&host));
}

TEST(DateTimeInput, TheOwnersValueIsShownWithoutBeingReportedBack) {
    DateTimeInput input(julyAfternoonUtc, true, zone("America/Los_Angeles"), false);
    Recorder recorder(input);
    // One hour later moves the display from 09:00 to 10:00, while the recorder stays empty.
    // Reporting it would send the owner its own value back.
    input.setDate(julyAfternoonUtc.addingSeconds(3'600));
    EXPECT_EQ(input.timeField()->time(), QTime(10, 0));
    EXPECT_TRUE(recorder.edits.empty());
}

TEST(DateTimeInput, TheInvalidOutlineSurroundsBothFieldsAndGoesEntirely) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* input = new DateTimeInput(julyAfternoonUtc, true, zone("America/Los_Angeles"), true);
    layout->addWidget(input);
    // The checks below use isVisible and real geometry, which mean something only once the host
    // has been laid out.
    test::settleLayout(&host);
    const auto* border = input->findChild<InputBorder*>();
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(border->isVisible());
    EXPECT_TRUE(border->isInvalid());
    EXPECT_TRUE(border->geometry().contains(input->dateField()->geometry()));
    EXPECT_TRUE(border->geometry().contains(input->timeField()->geometry()));

    input->setInvalid(false);
    EXPECT_FALSE(border->isVisible()) << "a valid input has no outline at all";
}

// Sets the user's formats for one test and puts the previous ones back.
class UserLocale {
public:
    // Keeps the old value before the body overwrites it; members are initialized first.
    explicit UserLocale(const char* name) : previous_(qgetenv("LC_ALL")) {
        // LC_ALL takes precedence over LANG and the other LC_ variables, so setting this one is
        // enough. It belongs to the whole process, so tests that use it must not run in parallel
        // threads.
        qputenv("LC_ALL", QByteArray(name) + ".UTF-8");
    }
    ~UserLocale() {
        // qgetenv gives an empty array both for an unset and for an empty variable. Both end up
        // unset, which means the same for choosing a locale.
        if (previous_.isEmpty())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", previous_);
    }
    // A copy would restore the variable a second time, possibly while the original is still in
    // use.
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

private:
    QByteArray previous_;
};

// A locale with the patterns expected for its fields and the texts these give for the shared
// December instant.
struct LocaleCase {
    const char* locale;
    const char* dateFormat;
    const char* timeFormat;
    const char* shownDate;
    const char* shownTime;
};

// 17 December 2026, 03:00 UTC.
const Date decemberNightUtc = Date::fromSecondsSince1970(1'797'476'400);

const LocaleCase localeCases[] = {
    {"en_US", "M/d/yyyy", "h:mm\u202FAP", "12/17/2026", "3:00\u202FAM"},
    {"pt_BR", "dd/MM/yyyy", "HH:mm", "17/12/2026", "03:00"},
    {"cs_CZ", "dd.MM.yyyy", "H:mm", "17.12.2026", "3:00"},
};

TEST(DateTimeInputFormats, AreTheLocalesShortDateWithTheWholeYearAndItsShortTime) {
    for (const LocaleCase& c : localeCases) {
        SCOPED_TRACE(c.locale);
        // The locale is passed in directly, so this test does not depend on the environment.
        const auto formats = DateTimeInputFormats::of(platform::Locale(QLatin1String(c.locale)));
        EXPECT_EQ(formats.date, QString::fromUtf8(c.dateFormat));
        EXPECT_EQ(formats.time, QString::fromUtf8(c.timeFormat));
        EXPECT_EQ(formats.locale.name(), QLatin1String(c.locale));
    }
}

TEST(DateTimeInputFormats, QuotedTextStaysLiteralAndUnshownFieldsGo) {
    // An ICU pattern with the Qt pattern it should become. A lone y turns into yyyy, a into AP,
    // and EEE into ddd. The era and the zone name are dropped together with the space beside them,
    // and a doubled quote inside quoted text is kept.
    const struct {
        const char* icu;
        const char* field;
    } cases[] = {
        {"d 'de' MMM 'de' y", "d 'de' MMM 'de' yyyy"},
        {"h 'o''clock' a", "h 'o''clock' AP"},
        {"G y-MM-dd", "yyyy-MM-dd"},
        {"HH:mm zzzz", "HH:mm"},
        {"EEE d.M.", "ddd d.M."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeInputFormats::fieldFormat(QString::fromUtf8(c.icu)),
                  QString::fromUtf8(c.field))
            << c.icu;
}

// The fields follow the user's formats, as the agenda does, whatever language the editor's own
// texts are in.
TEST(DateTimeInput, FieldsShowTheUsersLocaleFormats) {
    for (const LocaleCase& c : localeCases) {
        SCOPED_TRACE(c.locale);
        // Set before the input is created, so that the input finds this locale. It is destroyed
        // after the form, which keeps the locale in place for as long as the widgets live.
        const UserLocale user(c.locale);
        QWidget form;
        form.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&form);
        column->setContentsMargins(16, 16, 16, 16);
        auto* input = new DateTimeInput(decemberNightUtc, true, zone("UTC"), false);
        column->addWidget(input);
        // text() is what the user reads, so this covers the pattern and its application to the
        // value together.
        EXPECT_EQ(input->dateField()->text(), QString::fromUtf8(c.shownDate));
        EXPECT_EQ(input->timeField()->text(), QString::fromUtf8(c.shownTime));
        test::saveScreenshot(&form, test::kitTestOutputDirectory(),
                             QStringLiteral("date-input-") + QLatin1String(c.locale));
    }
}

// A color scheme with the name used for the test case and the picture.
struct Appearance {
    const char* name;
    kit::OrvoColorScheme scheme;
};

class DateTimeInputScreenshot : public ::testing::TestWithParam<Appearance> {};

TEST_P(DateTimeInputScreenshot, ValidAndInvalid) {
    // Forced before the inputs are built, so their colors come from this scheme and not from the
    // system's.
    kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    QWidget form;
    form.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(
        new DateTimeInput(julyAfternoonUtc, true, zone("America/Los_Angeles"), false));
    column->addWidget(new DateTimeInput(julyAfternoonUtc, true, zone("America/Los_Angeles"), true));
    // The third input has no time field, so the picture also shows the invalid outline around a
    // date on its own.
    column->addWidget(
        new DateTimeInput(julyAfternoonUtc, false, zone("America/Los_Angeles"), true));
    test::saveScreenshot(&form, test::kitTestOutputDirectory(),
                         QStringLiteral("date-input-invalid-") + QLatin1String(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Appearances, DateTimeInputScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app
