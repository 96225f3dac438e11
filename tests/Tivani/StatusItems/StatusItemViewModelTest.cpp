/*
 * Runs the date item's model on virtual time: one scheduler is both the clock behind the dates and
 * the scheduler handed to the model, so tests move time with `advanceBy` instead of waiting.
 * Preferences, settings and item positions share one in-memory store, and birthdays come from a
 * fake calendar service. A typical test sets preferences, builds the model, then records one of
 * its streams while time or a preference changes. The date text, the face's width and the tint are
 * also tested directly, without the model.
 */
#include "Tivani/StatusItems/StatusItemViewModel.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"
#include "Tivani/StatusItems/StatusItemTint.h"

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/Never.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/Tivani/StatusItems/StatusItemTestSupport.h"
#include "tests/fakes/FakeCalendarService.h"

#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::app;
using namespace std::chrono_literals;
namespace rx = orvo::platform::rx;
using orvo::platform::Date;
using Pieces = StatusItemIconsAndText;

namespace {

using orvo::test::CountingDates;

// Thursday 15 January 2026, 12:00 UTC.
const Date january15 = Date::fromSecondsSince1970(1'768'478'400);

// An all-day birthday starting at the fixed present moment. The tests pass "home", the one
// calendar that `nextEventCalendars` holds.
orvo::core::EventModel birthdayIn(const QString& calendarId) {
    orvo::core::EventModel event;
    event.id = QStringLiteral("birthday-1");
    event.start = january15;
    event.end = january15.addingSeconds(3600);
    event.isAllDay = true;
    event.type = orvo::core::EventType::birthday();
    event.calendar.id = calendarId;
    return event;
}

// The members' order matters, since each is built from those above it: the store before the
// preferences, the preferences before the settings, the scheduler before the dates. Destruction
// runs the other way round.
struct StatusItemViewModelTest : ::testing::Test {
    std::shared_ptr<rx::TestScheduler> scheduler = std::make_shared<rx::TestScheduler>(january15);
    std::shared_ptr<orvo::platform::InMemoryUserDefaults> defaults =
        std::make_shared<orvo::platform::InMemoryUserDefaults>();
    LocalStorageProvider preferences{defaults};
    orvo::test::TestSettingsViewModel settings{preferences};
    orvo::test::FakeCalendarService calendarService;
    std::shared_ptr<orvo::test::SchedulerDateProvider> dates =
        std::make_shared<orvo::test::SchedulerDateProvider>(orvo::test::usCalendar(), scheduler);
    // Behavior subjects replay their current value to a new subscriber, so the model has a date
    // signal and a calendar list without the test sending any.
    rx::BehaviorSubject<rx::Unit> dateChanged{rx::Unit{}};
    rx::BehaviorSubject<QStringList> nextEventCalendars{QStringList{QStringLiteral("home")}};
    // What the model's lunar date function returns. It is read at each call, so a test may set it
    // before or after building the model.
    std::optional<QString> lunar;

    // Defaults are registered before any test body builds a model. The lunar date is then switched
    // off, so that it shows only in tests that ask for it.
    void SetUp() override {
        registerDefaultPrefs(preferences, orvo::test::usCalendar(), {QStringLiteral("en")});
        preferences.statusItemLunarDateEnabled.set(false);
    }

    // The function passed last holds `this`, so the model must not outlive the fixture; keeping it
    // in a local of the test body ensures that.
    std::unique_ptr<StatusItemViewModel> makeModel() {
        return std::make_unique<StatusItemViewModel>(
            dateChanged.asObservable(), nextEventCalendars.asObservable(), settings, dates,
            calendarService, preferences, scheduler, StatusItemMetrics{22, 2},
            [this](Date, const orvo::platform::Calendar&) { return lunar; });
    }

    // Collects what the stream sends on subscription as well as what `act` causes. The
    // subscription is disposed before returning because its callback writes to the local `seen`.
    template <typename T> std::vector<T> record(const rx::Observable<T>& stream, auto&& act) {
        std::vector<T> seen;
        auto subscription = stream.subscribe([&](const T& value) { seen.push_back(value); });
        act();
        subscription.dispose();
        return seen;
    }

    // The millisecond lets work that is due on the scheduler run. `back()` needs at least one
    // value, so the stream must have sent something by then.
    Pieces latestPieces(StatusItemViewModel& model) {
        return record(model.iconsAndText(), [&] { scheduler->advanceBy(1ms); }).back();
    }
};

// Style 0 uses `format`, while the other styles used here ignore it. `lunar` is what the lunar
// date function returns, and `showLunar` is the preference that decides whether it appears.
struct TextCase {
    const char* name;
    unsigned style;
    const char* format;
    bool showLunar;
    std::optional<QString> lunar;
    QString expected;
};

class DateText : public StatusItemViewModelTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DateText, FollowsStylePatternAndLunarDate) {
    const auto& c = GetParam();
    preferences.statusItemDateStyle.set(c.style);
    preferences.statusItemDateFormat.set(QString::fromUtf8(c.format));
    preferences.statusItemLunarDateEnabled.set(c.showLunar);
    lunar = c.lunar;
    auto model = makeModel();
    EXPECT_EQ(latestPieces(*model).text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    StatusItemViewModel, DateText,
    ::testing::Values(
        TextCase{"shortStyle", 1, "E d MMM yyyy", false, {}, QStringLiteral("1/15/26")},
        TextCase{"fullStyleIgnoresPattern",
                 4,
                 "HH",
                 false,
                 {},
                 QStringLiteral("Thursday, January 15, 2026")},
        TextCase{"customPattern", 0, "E d MMM", false, {}, QStringLiteral("Thu 15 Jan")},
        TextCase{"timeZoneToken", 0, "HH:mm@GMT+2", false, {}, QStringLiteral("14:00")},
        TextCase{"emptyPatternShowsPlaceholder", 0, "", false, {}, QStringLiteral("???")},
        TextCase{"lunarAppended", 1, "", true, QStringLiteral("冬月廿七"),
                 QStringLiteral("1/15/26 冬月廿七")},
        TextCase{"lunarAloneWhenTextEmpty", 0, "", true, QStringLiteral("冬月廿七"),
                 QStringLiteral("冬月廿七")},
        TextCase{"lunarOffIgnoresIt", 1, "", false, QStringLiteral("冬月廿七"),
                 QStringLiteral("1/15/26")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StatusItemDateText, LunarDateComesFromTheChineseCalendarByDefault) {
    StatusItemDateText maker;
    // No lunar function is passed, so the built-in one is used. Its wording is left open: the test
    // asks only that something follows the date and the space.
    const QString text = maker.text({1, QString(), true}, january15, orvo::test::usCalendar());
    EXPECT_TRUE(text.startsWith(QStringLiteral("1/15/26 "))) << text.toStdString();
    EXPECT_GT(text.size(), QStringLiteral("1/15/26 ").size());
}

TEST_F(StatusItemViewModelTest, DateTextFollowsTheClockEverySecond) {
    preferences.statusItemDateStyle.set(0u);
    preferences.statusItemDateFormat.set(QStringLiteral("HH:mm:ss"));
    auto model = makeModel();
    // Time stops halfway between two ticks, at 12:00:02.5, so the last text must be 12:00:02. The
    // count is a lower bound, as the same text may be sent more than once.
    const auto texts = record(model->iconsAndText(), [&] { scheduler->advanceBy(2500ms); });
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.front().text, QStringLiteral("12:00:00"));
    EXPECT_EQ(texts.back().text, QStringLiteral("12:00:02"));
}

// `textCount` is the number of successive different texts over the whole run, the first included.
// `mostReads` is an upper limit on clock readings after subscribing, the measure of how often the
// item wakes.
struct WakeUpCase {
    const char* name;
    unsigned style;
    const char* format;
    const char* firstText;
    std::size_t textCount;
    int mostReads;
};

class DateTextWakeUps : public StatusItemViewModelTest,
                        public ::testing::WithParamInterface<WakeUpCase> {};

// A text without seconds changes with the minute, so the item wakes once a minute for it;
// only seconds shown make a running clock.
TEST_P(DateTextWakeUps, WakesOnlyWhenTheTextMayChange) {
    preferences.statusItemDateStyle.set(GetParam().style);
    preferences.statusItemDateFormat.set(QString::fromLatin1(GetParam().format));
    // The model is built here rather than by `makeModel`, because it needs the clock that counts
    // its readings.
    const auto counting = std::make_shared<CountingDates>(scheduler);
    StatusItemViewModel model(dateChanged.asObservable(), nextEventCalendars.asObservable(),
                              settings, counting, calendarService, preferences, scheduler,
                              StatusItemMetrics{22, 2},
                              [this](Date, const orvo::platform::Calendar&) { return lunar; });
    std::vector<QString> texts;
    auto subscription = model.iconsAndText().subscribe([&](const Pieces& face) {
        // Faces that repeat the text before them are skipped, so only real changes of text are
        // counted.
        if (texts.empty() || texts.back() != face.text)
            texts.push_back(face.text);
    });
    // Readings made while building and subscribing are left out; the limit applies to the running
    // item.
    const int readsAtStart = counting->reads;
    scheduler->advanceBy(150s);
    ASSERT_EQ(texts.size(), GetParam().textCount);
    EXPECT_EQ(texts.front(), QString::fromLatin1(GetParam().firstText));
    EXPECT_LE(counting->reads - readsAtStart, GetParam().mostReads);
}

// The run covers 150 seconds from 12:00:00. "HH:mm" passes through 12:00, 12:01 and 12:02, three
// texts; "mm:ss" goes from 00:00 to 02:30, which is 151. A limit of 6 leaves some room around the
// two minute changes but rules out a clock that ticks every second.
INSTANTIATE_TEST_SUITE_P(Cases, DateTextWakeUps,
                         ::testing::Values(WakeUpCase{"HoursAndMinutes", 0u, "HH:mm", "12:00", 3,
                                                      6},
                                           WakeUpCase{"ShortDate", 1u, "", "1/15/26", 1, 6},
                                           WakeUpCase{"Seconds", 0u, "mm:ss", "00:00", 151, 1000}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// An empty `expectIcon` means that no calendar icon may be shown. The gift is expected separately,
// since it can stand beside an icon or in place of one.
struct PiecesCase {
    const char* name;
    bool showIcon;
    bool showDate;
    StatusItemIconStyle style;
    bool birthdayToday;
    bool showEventItem;
    bool expectGift;
    std::optional<StatusItemIconStyle> expectIcon;
};

class IconsAndText : public StatusItemViewModelTest,
                     public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(IconsAndText, ChoosesGiftAndIcon) {
    const auto& c = GetParam();
    preferences.statusItemIconEnabled.set(c.showIcon);
    preferences.statusItemDateEnabled.set(c.showDate);
    preferences.statusItemIconStyle.set(rawValue(c.style));
    preferences.showEventStatusItem.set(c.showEventItem);
    if (c.birthdayToday)
        calendarService.entries.push_back(birthdayIn(QStringLiteral("home")));
    auto model = makeModel();
    const Pieces pieces = latestPieces(*model);
    EXPECT_EQ(pieces.birthday.has_value(), c.expectGift);
    if (c.expectGift) {
        EXPECT_DOUBLE_EQ(pieces.birthday->size, 12.5);
    }
    // Asserted rather than expected, so that the test stops before it reads an icon that is not
    // there.
    ASSERT_EQ(pieces.calendar.has_value(), c.expectIcon.has_value());
    if (c.expectIcon) {
        EXPECT_EQ(pieces.calendar->style, *c.expectIcon);
        EXPECT_DOUBLE_EQ(pieces.calendar->size, 14.5);
    }
}

using S = StatusItemIconStyle;
// The gift takes the place of the plain calendar icon but stands beside the date icon, and it
// needs the event item switched on. With both icon and date off the pieces are still not empty:
// they hold the chosen icon, or the gift on a birthday.
INSTANTIATE_TEST_SUITE_P(
    StatusItemViewModel, IconsAndText,
    ::testing::Values(
        PiecesCase{"defaults", true, true, S::calendar, false, false, false, S::calendar},
        PiecesCase{"giftReplacesPlainCalendar", true, true, S::calendar, true, true, true, {}},
        PiecesCase{"giftBesideDateIcon", true, true, S::date, true, true, true, S::date},
        PiecesCase{"noGiftWithNextEventItemOff", true, true, S::calendar, true, false, false,
                   S::calendar},
        PiecesCase{"bothOffStillHoldsIcon", false, false, S::dayOfWeek, false, false, false,
                   S::dayOfWeek},
        PiecesCase{
            "bothOffWithBirthdayHoldsGiftAlone", false, false, S::calendar, true, true, true, {}},
        PiecesCase{
            "iconOffWithTextShowsNoIcon", false, true, S::calendar, false, false, false, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StatusItemViewModelTest, FailedBirthdayLookupShowsNoGiftAndRecoversOnTheNextChange) {
    preferences.showEventStatusItem.set(true);
    calendarService.entries.push_back(birthdayIn(QStringLiteral("home")));
    // The first lookup fails although a birthday is stored, so the missing gift comes from the
    // failure and not from an empty calendar.
    calendarService.eventsFailure = std::make_exception_ptr(std::runtime_error("store failed"));
    auto model = makeModel();
    const auto seen = record(model->iconsAndText(), [&] {
        scheduler->advanceBy(1ms);
        // Cleared before the change is announced, so that the lookup the announcement sets off
        // succeeds.
        calendarService.eventsFailure = nullptr;
        calendarService.announceDataChange();
        scheduler->advanceBy(1ms);
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen.front().birthday.has_value());
    EXPECT_TRUE(seen.back().birthday.has_value()) << "the chain goes on after a failure";
}

TEST_F(StatusItemViewModelTest, IsVisibleWhileIconOrDateIsOn) {
    auto model = makeModel();
    const auto seen = record(model->isVisible(), [&] {
        preferences.statusItemIconEnabled.set(false);
        preferences.statusItemDateEnabled.set(false);
        preferences.statusItemDateEnabled.set(true);
    });
    // Three values for four states: turning the icon off while the date is still on leaves the
    // item visible, and the unchanged value is not sent again.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(StatusItemViewModelTest, ShowingTheItemRestoresItsSavedPosition) {
    defaults->set(320, savedStatusItemPositionKey(StatusItemName::main));
    defaults->set(7, statusItemPositionKey(StatusItemName::main));
    // Building the model is enough to restore the position, with no subscription by the test. Both
    // keys are therefore set beforehand, and the saved 320 replaces the 7.
    auto model = makeModel();
    EXPECT_EQ(defaults->integer(statusItemPositionKey(StatusItemName::main)), 320);
}

TEST_F(StatusItemViewModelTest, MovingTheItemKeepsACopyOfPositionsAboveZero) {
    auto model = makeModel();
    const QString key = statusItemPositionKey(StatusItemName::main);
    const QString saved = savedStatusItemPositionKey(StatusItemName::main);
    // Neither a zero nor a value that is not a number reaches the saved key, which stays absent
    // until 250 arrives. The model has to stay alive meanwhile, as it does the copying.
    defaults->set(0, key);
    EXPECT_EQ(defaults->object(saved), QVariant());
    defaults->set(QStringLiteral("left"), key);
    EXPECT_EQ(defaults->object(saved), QVariant());
    defaults->set(250, key);
    EXPECT_EQ(defaults->integer(saved), 250);
}

TEST_F(StatusItemViewModelTest, FaceIsIconSpacingAndTextOnTheBarHeight) {
    auto model = makeModel();
    const auto images = record(model->image(), [&] { scheduler->advanceBy(1ms); });
    ASSERT_FALSE(images.empty());
    const QImage face = images.back();
    EXPECT_DOUBLE_EQ(face.deviceIndependentSize().height(), 19.0);
    // The icon is 16.5 wide (14.5 plus 2) and the spacing 4; the last 10 is a low bound for the
    // text, whose exact width depends on the font.
    EXPECT_GT(face.deviceIndependentSize().width(), 16.5 + 4 + 10);
    EXPECT_TRUE(orvo::test::covers(face, 1.0, 12.0)) << "the calendar icon comes first";
}

TEST_F(StatusItemViewModelTest, OpaqueBackgroundPadsTwoWithoutTextAndFourWithText) {
    preferences.statusItemBackgroundStyle.set(QStringLiteral("opaque"));
    preferences.statusItemDateEnabled.set(false);
    auto model = makeModel();
    const auto withoutText = record(model->image(), [&] { scheduler->advanceBy(1ms); }).back();
    // Two points of padding on each side of the 16.5 wide icon make 20.5.
    EXPECT_DOUBLE_EQ(withoutText.deviceIndependentSize().width(), 16.5 + 4);
    preferences.statusItemDateEnabled.set(true);
    // Recording again subscribes afresh to the same model, which by now has the date switched on.
    const auto withText = record(model->image(), [&] { scheduler->advanceBy(1ms); }).back();
    EXPECT_TRUE(orvo::test::covers(withText, 1.0, 9.5)) << "the filled shape starts at the edge";
    // With padding of 4, x 5 is one point into the icon, on its left bar. That spot is transparent
    // in the filled shape, whereas x 1 lies in the padding and is filled.
    EXPECT_FALSE(orvo::test::covers(withText, 4.0 + 1.0, 12.0)) << "the icon is cut out";
}

// A pattern with a clock time keeps its widest text within the hour and is measured afresh at
// the next hour; a pattern without one is measured at every face.
TEST(StatusItemFace, TextWidthGrowsWithinTheHourAndIsMeasuredAfreshAfterIt) {
    orvo::test::FixedDateProvider clock(orvo::test::usCalendar(), january15);
    StatusItemFace face(clock, {22, 1});
    StatusItemFace::Input input;
    input.dateFormat = QStringLiteral("HH:mm:ss");
    input.pieces.text = QStringLiteral("12:00:00 WWWWWW");
    face.draw(input);
    // The run of Ws makes this text clearly wider than the plain times drawn later, whatever the
    // font.
    const double wide = face.textWidth();
    input.pieces.text = QStringLiteral("12:00:01");
    face.draw(input);
    EXPECT_DOUBLE_EQ(face.textWidth(), wide);
    // Only the clock moves, to 13:00; the text stays the same, so the narrower width can come only
    // from the new hour.
    clock.setNow(january15.addingSeconds(3600));
    face.draw(input);
    EXPECT_LT(face.textWidth(), wide);

    input.dateFormat = QStringLiteral("E d MMM");
    input.pieces.text = QStringLiteral("Thu 15 Jan WWWWWW");
    face.draw(input);
    input.pieces.text = QStringLiteral("Thu 15 Jan");
    face.draw(input);
    // This pattern has no clock time, so the wide text drawn just before leaves no trace in the
    // width.
    EXPECT_LT(face.textWidth(), wide);
}

TEST(StatusItemTint, GnomeTopBarIsWhiteAndMasksTakeTheColour) {
    // The desktop name can be a list separated by colons, as in XDG_CURRENT_DESKTOP; here GNOME is
    // its second entry.
    EXPECT_EQ(StatusItemTint::panelTextColor(QStringLiteral("ubuntu:GNOME")), QColor(Qt::white));
    QImage mask(2, 1, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    // One opaque and one transparent pixel: the mask's opacity decides where the colour goes, and
    // its own black is replaced.
    mask.setPixelColor(0, 0, Qt::black);
    const QImage painted = StatusItemTint::painted(mask, QColor(Qt::red));
    EXPECT_EQ(painted.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(qAlpha(painted.pixel(1, 0)), 0);
}

} // namespace
