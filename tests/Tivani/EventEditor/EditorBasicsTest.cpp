/*
 * Checks the rules an event editor keeps for alerts, availability and repetition. Loading an event
 * sets the starting point, the setters change it, and applyChanges writes into an EventUpdate only
 * what differs from what was loaded. The repetition rule has a second source, a phrase in the
 * title read by maskedTitle, which drives the rule until the user chooses one. The start date and
 * calendar are passed in with many calls because they decide what a rule means, such as which
 * weekday a plain weekly rule falls on.
 */
#include "Tivani/EventEditor/EditorBasics.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using core::EventAvailability;
using core::EventModel;
using core::EventRecurrence;
using core::EventTitleParserLanguage;
using core::EventUpdate;
using core::RecurrencePreset;
using platform::Calendar;
using platform::Date;
using test::gregorian;
using test::wallTime;
using Frequency = EventRecurrence::Frequency;
using End = EventRecurrence::End;

// The calendar's Brazilian locale differs on purpose from the English interface, so a label that
// took its language from the calendar would not match.
const Calendar saoPaulo = gregorian("America/Sao_Paulo", "pt_BR");
// Thursday 15 January 2026, 09:00.
const Date januaryFifteenth = wallTime(saoPaulo, 2026, 1, 15, 9);

// The interface texts in English, whatever the machine's languages.
class EditorBasicsTest : public ::testing::Test {
protected:
    // Declared before basics because members are built in order: the environment is already set
    // when the editor is made and is restored only after it is gone.
    test::ScopedEnvironment english{{"LANGUAGE", "en_US"},
                                    {"LC_ALL", nullptr},
                                    {"LC_MESSAGES", nullptr},
                                    {"LANG", "en_US.UTF-8"}};
    EditorBasics basics;
};

// Weekdays count from Sunday as 1, so 2 is Monday and 5 is Thursday. An empty list leaves the day
// to the event's start.
EventRecurrence weekly(std::vector<int> weekdays, End end = End::never()) {
    return EventRecurrence(Frequency::weekly, 1, std::move(weekdays), std::nullopt, std::nullopt,
                           std::nullopt, end);
}

// How many times a signal fired since it was made.
struct SignalCount {
    // The connection holds this counter's address, so a counter must not be copied or moved, and
    // no signal may fire once it is gone. The editor is the context object, which ends the
    // connection when the editor is destroyed.
    template <typename Signal> SignalCount(const EditorBasics& source, Signal signal) {
        QObject::connect(&source, signal, &source, [this] { ++count; });
    }
    int count = 0;
};

// Offsets are seconds relative to the start, so -600 is ten minutes before.
EventModel eventWith(std::vector<double> alertOffsets,
                     std::optional<EventRecurrence> recurrence = std::nullopt) {
    EventModel event;
    event.id = QStringLiteral("local-1");
    event.start = januaryFifteenth;
    event.end = januaryFifteenth.addingSeconds(3600);
    event.alertOffsets = std::move(alertOffsets);
    // The flag normally follows the rule. Set without a rule, it stands for a repetition the
    // editor cannot show.
    event.hasRecurrenceRules = recurrence.has_value();
    event.recurrence = std::move(recurrence);
    return event;
}

// Starts from an empty update, so whatever is set afterwards counted as a change. The first alert
// is passed in because the editor keeps only the further ones.
EventUpdate appliedUpdate(const EditorBasics& basics, EventAlert first) {
    EventUpdate update;
    basics.applyChanges(update, first, januaryFifteenth, saoPaulo);
    return update;
}

// Takes the offsets -600, -600, -123: the first -600 becomes the returned alert, the second goes
// to the extra ones, and -123 matches no choice and is kept aside. Writing them back gives -600,
// -123, with the duplicate dropped and the odd offset preserved. With -120 alone the first alert
// is none, yet the offset is still written.
TEST_F(EditorBasicsTest, LoadingSplitsAlertsIntoChoicesAndOthers) {
    struct Case {
        const char* what;
        std::vector<double> offsets;
        EventAlert first;
        std::vector<EventAlert> extra;
        std::vector<double> others;
        std::vector<double> written;
    } cases[] = {
        {"duplicates and an odd offset",
         {-600, -600, -123},
         EventAlert::tenMinutesBefore,
         {EventAlert::tenMinutesBefore},
         {-123},
         {-600, -123}},
        {"only an odd offset", {-120}, EventAlert::none, {}, {-120}, {-120}},
        {"none", {}, EventAlert::none, {}, {}, {}},
        {"two choices in the event's order",
         {-86400, 0},
         EventAlert::oneDayBefore,
         {EventAlert::atTimeOfEvent},
         {},
         {-86400, 0}},
    };
    for (const Case& c : cases) {
        EditorBasics loaded;
        EXPECT_EQ(loaded.load(eventWith(c.offsets)), c.first) << c.what;
        EXPECT_EQ(loaded.extraAlerts(), c.extra) << c.what;
        EXPECT_EQ(loaded.otherAlerts(), c.others) << c.what;
        EXPECT_EQ(loaded.alertOffsets(c.first), c.written) << c.what;
        // Untouched alerts are no change, duplicates in the event notwithstanding.
        EXPECT_EQ(appliedUpdate(loaded, c.first), EventUpdate{}) << c.what;
    }
}

// No value means the alerts are left alone, while an empty list means they are removed. Confusing
// the two would either wipe alerts nobody touched or keep ones the user took away.
TEST_F(EditorBasicsTest, SavingWritesOnlyTheAlertsAndAvailabilityThatChanged) {
    struct Case {
        const char* what;
        std::vector<double> loaded;
        EventAlert first;
        std::optional<std::vector<double>> written;
    } cases[] = {
        {"no alerts, left at none", {}, EventAlert::none, std::nullopt},
        {"alerts removed: an empty list clears them",
         {-600},
         EventAlert::none,
         std::vector<double>{}},
        {"first alert changed", {-600}, EventAlert::oneHourBefore, std::vector<double>{-3600}},
    };
    for (const Case& c : cases) {
        EditorBasics loaded;
        loaded.load(eventWith(c.loaded));
        EXPECT_EQ(appliedUpdate(loaded, c.first).alertOffsets, c.written) << c.what;
    }

    basics.load(eventWith({}));
    basics.setAvailability(EventAvailability::free);
    EXPECT_EQ(appliedUpdate(basics, EventAlert::none).availability, EventAvailability::free);
}

TEST_F(EditorBasicsTest, AddAlertPicksTheNextUnusedChoice) {
    // The comma operator makes addAlert finish before the list is read, all within one expression.
    EXPECT_EQ((basics.addAlert(EventAlert::none), basics.extraAlerts()),
              std::vector<EventAlert>{EventAlert::tenMinutesBefore});

    // The first alert counts as used although it is not in the list: with ten minutes taken there,
    // the next suggestion is one hour.
    EditorBasics second;
    second.addAlert(EventAlert::tenMinutesBefore);
    EXPECT_EQ(second.extraAlerts(), std::vector<EventAlert>{EventAlert::oneHourBefore});

    EditorBasics full;
    // Twelve calls are more than there are choices. The list stops at nine and the surplus calls
    // add nothing, so no choice appears twice.
    for (int i = 0; i < 12; ++i)
        full.addAlert(EventAlert::none);
    EXPECT_EQ(full.extraAlerts().size(), 9u);
    EXPECT_EQ(full.extraAlerts().back(), EventAlert::fiveMinutesBefore);
}

TEST_F(EditorBasicsTest, RemovingOutsideTheListChangesNothing) {
    // Gives ten minutes as the first alert, one hour as the only extra and -77 as the only other,
    // so index 1 is just past the end of both lists.
    basics.loadAlerts({-600, -3600, -77});
    SignalCount changed(basics, &EditorBasics::extraAlertsChanged);
    for (const qsizetype index : {qsizetype(-1), qsizetype(1)})
        basics.removeAlert(index);
    basics.removeOtherAlert(1);
    EXPECT_EQ(changed.count, 0);
    basics.removeAlert(0);
    basics.removeOtherAlert(0);
    EXPECT_TRUE(basics.extraAlerts().empty());
    EXPECT_TRUE(basics.otherAlerts().empty());
    // Only the removal from the extra alerts is counted here: neither the ignored indexes nor the
    // other alert fires this signal.
    EXPECT_EQ(changed.count, 1);
}

// Values out of range are pulled to the nearest limit instead of being refused: a count of 0
// becomes 1 and 5000 becomes 999, and an interval of 0 becomes 1 and 250 becomes 99.
TEST_F(EditorBasicsTest, CountsIntervalsAndEndsAreKeptInRange) {
    basics.choose(RecurrencePreset::weekly);
    basics.setEndCount(0);
    EXPECT_EQ(basics.recurrence()->end, End::count(1));
    basics.setEndCount(5000);
    EXPECT_EQ(basics.recurrence()->end, End::count(999));
    basics.setInterval(0, januaryFifteenth, saoPaulo);
    EXPECT_EQ(basics.recurrence()->interval, 1);
    basics.setInterval(250, januaryFifteenth, saoPaulo);
    EXPECT_EQ(basics.recurrence()->interval, 99);

    // Switching the kind fills in a fresh default. For a start on 15 January the end date is 15
    // April at midnight, three months on, and the count is 10, not the 999 set earlier.
    basics.setEndKind(EditorBasics::EndKind::onDate, januaryFifteenth, saoPaulo);
    EXPECT_EQ(basics.endKind(), EditorBasics::EndKind::onDate);
    EXPECT_EQ(basics.endDate(januaryFifteenth), wallTime(saoPaulo, 2026, 4, 15));
    basics.setEndKind(EditorBasics::EndKind::afterCount, januaryFifteenth, saoPaulo);
    EXPECT_EQ(basics.endKind(), EditorBasics::EndKind::afterCount);
    EXPECT_EQ(basics.recurrence()->end, End::count(10));

    // An end before the start is moved to the start's own day: 2 January becomes 15 January, at
    // midnight and not at 09:00.
    basics.setEndDate(wallTime(saoPaulo, 2026, 1, 2), januaryFifteenth, saoPaulo);
    EXPECT_EQ(basics.endDate(januaryFifteenth), wallTime(saoPaulo, 2026, 1, 15));
}

// Without a rule there is nothing to end, so these calls must not create one. Asked for an end
// date, the editor then returns the given start unchanged, time of day included.
TEST_F(EditorBasicsTest, EndOperationsNeedARule) {
    basics.setEndCount(3);
    basics.setEndKind(EditorBasics::EndKind::afterCount, januaryFifteenth, saoPaulo);
    basics.setEndDate(januaryFifteenth, januaryFifteenth, saoPaulo);
    EXPECT_FALSE(basics.recurrence());
    EXPECT_EQ(basics.endKind(), EditorBasics::EndKind::never);
    EXPECT_EQ(basics.endDate(januaryFifteenth), januaryFifteenth);
}

TEST_F(EditorBasicsTest, ThePresetKeepsTheEndTheUserSet) {
    basics.choose(RecurrencePreset::daily);
    basics.setEndCount(5);
    // Changing the preset replaces the frequency but carries the count of 5 over. Choosing never
    // drops the rule together with its end.
    basics.choose(RecurrencePreset::weekly);
    EXPECT_EQ(basics.recurrence()->frequency, Frequency::weekly);
    EXPECT_EQ(basics.recurrence()->end, End::count(5));
    basics.choose(RecurrencePreset::never);
    EXPECT_FALSE(basics.recurrence());
}

TEST_F(EditorBasicsTest, CustomRuleEdits) {
    // Thursday is weekday 5.
    basics.toggleWeekday(5, januaryFifteenth, saoPaulo);
    EXPECT_EQ(basics.recurrence()->weekdays, std::vector<int>{5})
        << "the last weekday cannot be removed";
    // Monday is added in front of Thursday, since the weekdays are kept in ascending order
    // whatever the order of the clicks.
    basics.toggleWeekday(2, januaryFifteenth, saoPaulo);
    EXPECT_EQ(basics.recurrence()->weekdays, (std::vector<int>{2, 5}));

    basics.setEndCount(4);
    // Weekdays belong to the weekly rule and are dropped on the way to monthly, while the end
    // after 4 times stays.
    basics.setFrequency(Frequency::monthly, januaryFifteenth, saoPaulo);
    EXPECT_EQ(*basics.recurrence(), EventRecurrence(Frequency::monthly, 1, {}, std::nullopt,
                                                    std::nullopt, std::nullopt, End::count(4)));
    // January 2026 has Thursdays on the 1st, 8th and 15th, so the start is the third one: weekday
    // 5, number 3. This and the day of the month exclude each other, so setting one clears the
    // other.
    basics.setByWeekday(true, januaryFifteenth, saoPaulo);
    EXPECT_EQ(basics.recurrence()->nthWeekday, (EventRecurrence::NthWeekday{5, 3}));
    EXPECT_FALSE(basics.recurrence()->dayOfMonth);
    basics.setByWeekday(false, januaryFifteenth, saoPaulo);
    EXPECT_EQ(basics.recurrence()->dayOfMonth, 15);
    EXPECT_FALSE(basics.recurrence()->nthWeekday);
}

// Weekly is what the editor assumes when it has no rule, so asking for it is no change. The
// unknown rule must survive this and openCustom, or saving would overwrite a repetition the user
// never saw.
TEST_F(EditorBasicsTest, TheSameFrequencyChangesNothingNotEvenTheUnknownFlag) {
    EventModel event = eventWith({});
    event.hasRecurrenceRules = true; // a rule this editor cannot show
    basics.load(event);
    ASSERT_TRUE(basics.hasUnknownRecurrence());
    basics.setFrequency(Frequency::weekly, januaryFifteenth, saoPaulo);
    EXPECT_TRUE(basics.hasUnknownRecurrence());
    EXPECT_FALSE(basics.recurrence());
    EXPECT_EQ(basics.title(januaryFifteenth, saoPaulo), QStringLiteral("Custom"));
    basics.openCustom();
    EXPECT_FALSE(basics.recurrence());
    EXPECT_FALSE(basics.changesRecurrence(januaryFifteenth, saoPaulo));

    // The series rule fetched later counts as the loaded one.
    basics.loadRecurrence(weekly({5}));
    EXPECT_FALSE(basics.hasUnknownRecurrence());
    EXPECT_FALSE(basics.changesRecurrence(januaryFifteenth, saoPaulo));
}

TEST_F(EditorBasicsTest, TitleNamesThePresetOrSummarisesTheRuleWithoutItsEnd) {
    EXPECT_EQ(basics.title(januaryFifteenth, saoPaulo), core::title(RecurrencePreset::never));
    // A weekly rule on Thursday is the weekly preset for a Thursday start, and its end after 3
    // times does not spoil the match. Monday and Thursday together match no preset, so the label
    // is a summary, compared here with the same rule without its end.
    basics.setRecurrence(weekly({5}, End::count(3)));
    EXPECT_EQ(basics.title(januaryFifteenth, saoPaulo), core::title(RecurrencePreset::weekly));
    basics.setRecurrence(weekly({2, 5}, End::count(3)));
    const QString label = basics.title(januaryFifteenth, saoPaulo);
    EXPECT_EQ(label, weekly({2, 5}).summary(januaryFifteenth, saoPaulo,
                                            platform::Locale(QStringLiteral("en_US"))));
}

TEST_F(EditorBasicsTest, NthWeekdayLabelIsTheCapitalisedTextAfterTheComma) {
    const QString label = EditorBasics::nthWeekdayLabel(januaryFifteenth, saoPaulo);
    EXPECT_FALSE(label.isEmpty());
    EXPECT_FALSE(label.contains(QLatin1Char(',')));
    EXPECT_TRUE(label.front().isUpper()) << label.toStdString();
    EXPECT_TRUE(label.contains(QStringLiteral("Thursday"))) << label.toStdString();
}

// Typing "every day" creates a rule and deleting the words removes it again, since the phrase owns
// it. Once the user has chosen monthly, the phrase is still marked in the title but no longer
// changes the rule, and deleting it leaves monthly in place.
TEST_F(EditorBasicsTest, TheTitlesPhraseOwnsTheRuleUntilTheUserTakesIt) {
    struct Step {
        const char* title;
        bool repeats;
        bool hasRanges;
    };
    const auto typeAll = [](EditorBasics& target, std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            const QString masked =
                target.maskedTitle(QString::fromUtf8(step.title), januaryFifteenth, saoPaulo,
                                   EventTitleParserLanguage::english);
            // The masked title keeps the typed title's length, so positions found in one also fit
            // the other.
            EXPECT_EQ(masked.size(), QString::fromUtf8(step.title).size()) << step.title;
            EXPECT_EQ(target.recurrence().has_value(), step.repeats) << step.title;
            EXPECT_EQ(!target.phraseRanges().empty(), step.hasRanges) << step.title;
        }
    };
    typeAll(basics, {{"Gym", false, false},
                     {"Gym every day", true, true},
                     {"Gym every week", true, true},
                     {"Gym", false, false}});

    EditorBasics taken;
    taken.maskedTitle(QStringLiteral("Gym every day"), januaryFifteenth, saoPaulo,
                      EventTitleParserLanguage::english);
    taken.choose(RecurrencePreset::monthly);
    // A copy, taken before more titles are parsed, so the last check compares with the rule as the
    // user left it.
    const EventRecurrence chosen = *taken.recurrence();
    typeAll(taken, {{"Gym every week", true, true}, {"Gym", true, false}});
    EXPECT_EQ(*taken.recurrence(), chosen);
}

// A title without a phrase may clear only a rule that came from a phrase. Parsing runs three times
// because the loaded rule must also outlast repeated parses, as happens while typing.
TEST_F(EditorBasicsTest, ALoadedRuleSurvivesParsesOfATitleWithoutAPhrase) {
    basics.load(eventWith({}, weekly({5})));
    for (int i = 0; i < 3; ++i)
        basics.maskedTitle(QStringLiteral("Standup"), januaryFifteenth, saoPaulo,
                           EventTitleParserLanguage::english);
    EXPECT_EQ(basics.recurrence(), weekly({5}));
    EXPECT_FALSE(basics.changesRecurrence(januaryFifteenth, saoPaulo));
}

// For a Thursday start, a weekly rule without weekdays and one naming Thursday mean the same, so
// the swap is no change. Without a start the empty list cannot be resolved and the two rules
// differ.
TEST_F(EditorBasicsTest, ResolvingForTheStartHidesImpliedWeekdays) {
    basics.load(eventWith({}, weekly({})));
    basics.setRecurrence(weekly({5}));
    EXPECT_FALSE(basics.changesRecurrence(januaryFifteenth, saoPaulo));
    EXPECT_TRUE(basics.changesRecurrence(std::nullopt, saoPaulo));
    basics.choose(RecurrencePreset::never);
    // Taking away a loaded rule is written as an explicit removal, because an unset field means no
    // change.
    EXPECT_EQ(appliedUpdate(basics, EventAlert::none).recurrence,
              core::EventRecurrenceUpdate::remove());
}

// The warning needs both conditions, a changed rule and an event whose id begins with "ms:". The
// local series is changed in the same way and stays silent.
TEST_F(EditorBasicsTest, WarnsOnlyForChangedMicrosoftSeries) {
    EventModel microsoft = eventWith({}, weekly({5}));
    microsoft.id = QStringLiteral("ms:AAMk1");
    struct Case {
        const char* what;
        EventModel event;
        bool changeRule;
        bool warns;
    } cases[] = {
        {"changed Microsoft series", microsoft, true, true},
        {"unchanged Microsoft series", microsoft, false, false},
        {"local series", eventWith({}, weekly({5})), true, false},
    };
    for (const Case& c : cases) {
        EditorBasics loaded;
        loaded.load(c.event);
        if (c.changeRule)
            loaded.choose(RecurrencePreset::daily);
        EXPECT_EQ(loaded.recurrenceWarning(c.event, januaryFifteenth, saoPaulo).has_value(),
                  c.warns)
            << c.what;
    }
}

TEST_F(EditorBasicsTest, NotifiesOnlyRealChanges) {
    SignalCount recurrence(basics, &EditorBasics::recurrenceChanged);
    SignalCount availability(basics, &EditorBasics::availabilityChanged);
    // A new editor is already busy and without a rule, so setting those values again must fire
    // nothing. The two calls further down do change something, and each fires its own signal once.
    basics.setAvailability(EventAvailability::busy);
    basics.setRecurrence(std::nullopt);
    EXPECT_EQ(availability.count, 0);
    EXPECT_EQ(recurrence.count, 0);
    basics.setAvailability(EventAvailability::tentative);
    basics.choose(RecurrencePreset::daily);
    EXPECT_EQ(availability.count, 1);
    EXPECT_EQ(recurrence.count, 1);
}

} // namespace
} // namespace orvo::app
