/*
 * Works the repeat card in both directions. Menu items, the end picker, the stepper, the date
 * field and the popover have to change the rule in EditorBasics, and a rule set there has to
 * change the label, the checked item and the end row. The Card helper holds language, fixture,
 * model and section in the order in which they depend on each other. Further tests cover the
 * availability segments, the note on Microsoft series and the card's place in the editor window,
 * and the last ones save images.
 */
#include "Tivani/EditorSections/RepeatEditorSection.h"

#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/EditorSections/CustomRepeatView.h"
#include "Tivani/EditorSections/DateTimeInput.h"
#include "Tivani/EventEditor/EditorBasics.h"
#include "Tivani/EventEditor/EventEditorView.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/Tivani/Main/LanguageScope.h"
#include "tests/support/Screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using core::EventAvailability;
using core::EventRecurrence;
using core::RecurrencePreset;
using End = EventRecurrence::End;
using EndKind = EditorBasics::EndKind;
using Frequency = EventRecurrence::Frequency;
using platform::Calendar;
using platform::Date;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;

// Has to stay above nine, which is computed from it when the program starts.
const Calendar prague = gregorian("Europe/Prague");
// A Thursday (weekday 5), the 17th.
const Date nine = wallTime(prague, 2026, 12, 17, 9);

// Always an interval of one week. Weekdays count from 1 for Sunday, and an empty list leaves the
// day to the event's start.
EventRecurrence weekly(std::vector<int> weekdays, End end = End::never()) {
    return EventRecurrence(Frequency::weekly, 1, std::move(weekdays), std::nullopt, std::nullopt,
                           std::nullopt, end);
}

core::EventModel recurringEvent(const core::CalendarModel& calendar) {
    core::EventModel event;
    // The event's id takes the same "ms:" prefix as its calendar, so both point to the same
    // source.
    event.id = calendar.id.startsWith(QStringLiteral("ms:")) ? QStringLiteral("ms:e1")
                                                             : QStringLiteral("e1");
    event.title = QStringLiteral("Revisão semanal");
    event.start = nine;
    event.end = nine.addingSeconds(3600);
    event.calendar = calendar;
    // The flag and the rule are separate facts. Both set is a readable series, the flag without a
    // rule is a series the editor cannot read, and neither is a single event.
    event.hasRecurrenceRules = true;
    event.recurrence = EventRecurrence::weekly();
    return event;
}

// One editor model and its repeat card, in English unless asked for Portuguese.
struct Card {
    // The language is set in the initialiser list, before the body creates the model and the
    // section, so their texts are made in it.
    explicit Card(std::optional<core::EventModel> editing = std::nullopt, bool portuguese = false)
        : language(portuguese) {
        model = fixture.make(nine, std::move(editing));
        section = std::make_unique<RepeatEditorSection>(*model);
    }

    EditorBasics& basics() const { return model->basics(); }
    // Triggers the menu's own action, so the choice takes the same path as a click without opening
    // the menu.
    void choose(RecurrencePreset preset) const {
        section->choiceAction(RepeatChoice::preset(preset))->trigger();
    }
    void chooseCustom() const { section->choiceAction(RepeatChoice::custom())->trigger(); }
    void chooseEnd(EndKind kind) const {
        QComboBox* picker = section->endKindPicker();
        const int index = picker->findData(static_cast<int>(kind));
        picker->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user. It
        // is sent by hand so that a section listening for it hears of the choice.
        Q_EMIT picker->activated(index);
    }
    // Returns the first checked item in menu order, so it does not notice a second one.
    // ADD_FAILURE records the error without leaving the function, hence the value returned after
    // it.
    RepeatChoice checkedChoice() const {
        for (const RepeatChoice& choice :
             {RepeatChoice::preset(RecurrencePreset::never),
              RepeatChoice::preset(RecurrencePreset::daily),
              RepeatChoice::preset(RecurrencePreset::weekdays),
              RepeatChoice::preset(RecurrencePreset::weekly),
              RepeatChoice::preset(RecurrencePreset::biweekly),
              RepeatChoice::preset(RecurrencePreset::monthly),
              RepeatChoice::preset(RecurrencePreset::yearly), RepeatChoice::custom()})
            if (section->choiceAction(choice)->isChecked())
                return choice;
        ADD_FAILURE() << "no item is checked";
        return RepeatChoice::custom();
    }
    QString label() const { return section->repeatButton()->text(); }
    // Asks isHidden because the card is not put on screen here, and isVisible would be false for a
    // row that is merely not shown yet.
    bool endShown() const { return !section->endRow()->isHidden(); }

    // The order of these members matters. They are destroyed from the bottom up, so the section
    // goes before the model it refers to, and the language is restored last.
    test::LanguageScope language;
    EditorFixture fixture{prague};
    std::unique_ptr<EventEditorViewModel> model;
    std::unique_ptr<RepeatEditorSection> section;
};

TEST(RepeatEditorSection, TheMenuListsThePresetsThenCustomAndTheButtonIsNamed) {
    Card card;
    QStringList titles;
    // A separator has no text, so it is written as a dash. The comparison then also fixes its
    // place between the presets and Custom.
    for (const QAction* action : card.section->repeatMenu()->actions())
        titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(titles, (QStringList{"Never", "Every day", "Weekdays", "Every week", "Every 2 weeks",
                                   "Every month", "Every year", "—", "Custom…"}));
    EXPECT_EQ(card.section->repeatButton()->objectName(), QStringLiteral("editor.repeat"));
}

TEST(RepeatEditorSection, EveryRowSymbolIsDrawn) {
    // The names are repeated here by hand, so a symbol changed in the card has to be changed in
    // this list too.
    for (const char* symbol :
         {"repeat", "calendar.badge.clock", "exclamationmark.triangle", "circle.lefthalf.filled"})
        EXPECT_TRUE(kit::OrvoSymbols::contains(QString::fromLatin1(symbol))) << symbol;
}

TEST(RepeatEditorSection, ANewEventNeverRepeatsUntilAPresetAddsTheEndRow) {
    Card card;
    EXPECT_EQ(card.label(), QStringLiteral("Never"));
    EXPECT_EQ(card.checkedChoice(), RepeatChoice::preset(RecurrencePreset::never));
    EXPECT_FALSE(card.endShown());
    EXPECT_TRUE(card.section->seriesNote()->isHidden());

    card.choose(RecurrencePreset::weekly);
    // The preset names no weekday. The start supplies Thursday, and the rule stays equal to the
    // plain weekly one.
    EXPECT_EQ(card.basics().recurrence(), EventRecurrence::weekly());
    EXPECT_EQ(card.label(), QStringLiteral("Every week"));
    EXPECT_TRUE(card.endShown());
    EXPECT_EQ(card.section->endKindPicker()->currentData().toInt(),
              static_cast<int>(EndKind::never));
    // An end row set to never shows the picker alone. The date and the count belong to the other
    // two kinds.
    EXPECT_TRUE(card.section->endDateInput()->isHidden());
    EXPECT_TRUE(card.section->endCountStepper()->isHidden());
}

TEST(RepeatEditorSection, CustomMakesAWeeklyRuleOnTheStartsDayAndOpensThePopover) {
    Card card;
    card.chooseCustom();
    // With no rule to show, Custom starts from a weekly one. On the start's own day that is the
    // same as the weekly preset, so the menu marks that item although Custom was clicked.
    EXPECT_EQ(RepeatChoice::current(card.basics(), nine, prague),
              RepeatChoice::preset(RecurrencePreset::weekly));
    EXPECT_EQ(card.checkedChoice(), RepeatChoice::preset(RecurrencePreset::weekly))
        << "the mark follows the rule, not the click";
    EXPECT_TRUE(card.section->showsCustom());
    ASSERT_NE(card.section->customView(), nullptr);
    EXPECT_TRUE(card.section->customPopover()->isVisible());
    EXPECT_TRUE(card.section->customPopover()->isWindow());
    // It hangs from the button's trailing side.
    const QToolButton* button = card.section->repeatButton();
    // The popover is a window with its geometry in screen coordinates, so the button's rectangle
    // is mapped to the screen before the two are compared.
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QRect popover = card.section->customPopover()->frameGeometry();
    EXPECT_GT(popover.left(), anchor.right());
    // QRect::right is the last column inside the button, so a difference of 1 means touching. With
    // the check above, 1 to 9 is accepted, which leaves at most eight pixels between them.
    EXPECT_LT(popover.left() - anchor.right(), 10);
    EXPECT_TRUE(popover.top() <= anchor.center().y() && anchor.center().y() <= popover.bottom());

    card.section->customPopover()->close();
    EXPECT_FALSE(card.section->showsCustom());
    // The view lives as long as the popover is open, so a pointer to it must not be kept after
    // closing.
    EXPECT_EQ(card.section->customView(), nullptr);

    // A rule of its own stays as it is and the popover shows it.
    card.basics().setRecurrence(weekly({2, 4}));
    card.chooseCustom();
    // The weekly starting rule is for events without a rule. Monday and Wednesday survive the
    // click.
    EXPECT_EQ(card.basics().recurrence(), weekly({2, 4}));
    EXPECT_TRUE(card.section->showsCustom());
    EXPECT_EQ(card.checkedChoice(), RepeatChoice::custom());
    EXPECT_EQ(card.label(), QStringLiteral("Weekly on Monday and Wednesday"));
}

// The first language of the session for the life of the scope, whichever it is.
class SessionLanguage {
public:
    // The old value is read before it is overwritten. LC_ALL is the variable set because it
    // outranks LC_MESSAGES and LANG.
    explicit SessionLanguage(const char* locale)
        : saved_(qgetenv("LC_ALL")), wasSet_(qEnvironmentVariableIsSet("LC_ALL")) {
        qputenv("LC_ALL", locale);
    }
    // Puts back exactly what was there, removing the variable if it did not exist, so later tests
    // see the original environment.
    ~SessionLanguage() {
        if (wasSet_)
            qputenv("LC_ALL", saved_);
        else
            qunsetenv("LC_ALL");
    }
    // A copy would restore the variable a second time, possibly in the middle of another scope.
    SessionLanguage(const SessionLanguage&) = delete;
    SessionLanguage& operator=(const SessionLanguage&) = delete;

private:
    QByteArray saved_;
    // Needed because qgetenv returns an empty array both for a variable that is missing and for
    // one that is empty.
    bool wasSet_;
};

// The popover hangs from the repeat button and lives inside it: whatever the button's own
// look, every weekday chip has room for its whole label, in every session language.
TEST(RepeatEditorSection, TheWeekdayChipsInThePopoverShowTheirWholeLabels) {
    for (const char* locale : {"en_US.UTF-8", "pt_BR.UTF-8", "cs_CZ.UTF-8", "el_GR.UTF-8"}) {
        SCOPED_TRACE(locale);
        // In place before the model and the section exist, so the chips' labels are made in this
        // language.
        SessionLanguage language(locale);
        EditorFixture fixture{prague};
        auto model = fixture.make(nine);
        RepeatEditorSection section(*model);
        section.choiceAction(RepeatChoice::custom())->trigger();
        ASSERT_NE(section.customView(), nullptr);
        ASSERT_TRUE(section.customPopover()->isVisible());
        // A chip narrower or lower than its size hint would cut its label. Checking the laid-out
        // size catches styles inherited from the button that squeeze the chips.
        for (const QAbstractButton* chip : section.customView()->weekdayChips()) {
            EXPECT_LE(chip->sizeHint().width(), chip->width()) << chip->text().toStdString();
            EXPECT_LE(chip->sizeHint().height(), chip->height()) << chip->text().toStdString();
        }
        // The first five characters name the image, so "pt_BR.UTF-8" gives "pt_BR".
        test::saveScreenshot(section.customPopover(), test::kitTestOutputDirectory(),
                             QStringLiteral("custom-repeat-chips-") +
                                 QString::fromLatin1(locale).left(5));
        section.customPopover()->close();
    }
}

TEST(RepeatEditorSection, ChangesInThePopoverReachTheMenuAtOnce) {
    Card card;
    card.chooseCustom();
    CustomRepeatView* view = card.section->customView();
    // Finds Monday by its number and not by position or label, which can differ with the language
    // and the first day of the week.
    for (QAbstractButton* chip : view->weekdayChips())
        if (chip->property("weekday").toInt() == 2)
            chip->click();
    // The popover opened with Thursday, the start's day, already chosen. Adding Monday gives two
    // days, which no longer match the weekly preset.
    EXPECT_EQ(card.basics().recurrence(), weekly({2, 5}));
    EXPECT_EQ(card.label(), QStringLiteral("Weekly on Monday and Thursday"));
    EXPECT_EQ(card.checkedChoice(), RepeatChoice::custom());
}

TEST(RepeatEditorSection, ARuleOnAnotherWeekdayReadsAsItsSummaryWithoutTheEnd) {
    Card card;
    card.basics().setRecurrence(weekly({2}, End::count(4)));
    // The four repetitions are left out of the label, as the end row tells them.
    EXPECT_EQ(card.label(), QStringLiteral("Every Monday"));
    EXPECT_EQ(card.checkedChoice(), RepeatChoice::custom());
    EXPECT_EQ(card.section->endKindPicker()->currentData().toInt(),
              static_cast<int>(EndKind::afterCount));
}

TEST(RepeatEditorSection, ALongRuleSentenceIsCutShortAndToldWholeInTheTooltip) {
    Card card;
    // Every third week on all seven days, named one by one, gives a sentence too long for the
    // button.
    const EventRecurrence everyDay(Frequency::weekly, 3, {1, 2, 3, 4, 5, 6, 7}, std::nullopt,
                                   std::nullopt, std::nullopt, End::never());
    card.basics().setRecurrence(everyDay);
    // Built by the same summary function and locale as the card's text, so the test does not
    // depend on the exact wording.
    const QString sentence = everyDay.summary(nine, prague, EventRecurrence::appLocale());
    QToolButton* button = card.section->repeatButton();
    EXPECT_EQ(button->toolTip(), sentence);
    EXPECT_TRUE(button->text().endsWith(QChar(0x2026))) << button->text().toStdString();
    EXPECT_LE(button->sizeHint().width(), button->maximumWidth());
    // The limit leaves at least 100 pixels of the card's inner width to the row's title and
    // symbol.
    EXPECT_LT(button->maximumWidth(), EventEditorView::width - 2 * EventEditorView::padding - 100)
        << "the row keeps room for its title";

    card.choose(RecurrencePreset::weekly);
    EXPECT_EQ(button->text(), QStringLiteral("Every week")) << "a short title stays whole";
}

TEST(RepeatEditorSection, AnUnreadableRuleReadsCustomUntilAPresetReplacesIt) {
    core::EventModel event = recurringEvent(
        test::editorCalendarModel(QStringLiteral("home"), QStringLiteral("Personal")));
    event.recurrence = std::nullopt; // the series has a rule this editor cannot read
    Card card(event);
    // Without this flag the missing rule would read as Never, and the user would not learn that
    // the event repeats.
    ASSERT_TRUE(card.basics().hasUnknownRecurrence());
    EXPECT_EQ(card.label(), QStringLiteral("Custom"));
    EXPECT_EQ(card.checkedChoice(), RepeatChoice::custom());

    card.chooseCustom();
    EXPECT_TRUE(card.basics().hasUnknownRecurrence()) << "Custom… keeps the rule";
    card.section->customPopover()->close();

    // A preset is an explicit replacement, so it clears the flag together with the unreadable
    // rule.
    card.choose(RecurrencePreset::daily);
    EXPECT_FALSE(card.basics().hasUnknownRecurrence());
    EXPECT_EQ(card.label(), QStringLiteral("Every day"));
    EXPECT_EQ(card.checkedChoice(), RepeatChoice::preset(RecurrencePreset::daily));
}

TEST(RepeatEditorSection, TheEndOfRepeatOutlivesAnotherPresetAndNeverRemovesTheRule) {
    Card card;
    card.basics().setRecurrence(weekly({}, End::count(5)));
    EXPECT_EQ(card.section->endKindPicker()->currentData().toInt(),
              static_cast<int>(EndKind::afterCount));
    EXPECT_EQ(card.section->endCountStepper()->value(), 5);

    // The preset replaces the weekly pattern but takes over the end after five times.
    card.choose(RecurrencePreset::monthly);
    EXPECT_EQ(card.basics().recurrence()->end, End::count(5));
    EXPECT_EQ(card.section->endKindPicker()->currentData().toInt(),
              static_cast<int>(EndKind::afterCount));
    EXPECT_EQ(card.section->endCountStepper()->value(), 5);
    EXPECT_EQ(card.label(), QStringLiteral("Every month"));

    // Never is the one preset that removes the rule. The end goes with it, so the end row has
    // nothing left to show.
    card.choose(RecurrencePreset::never);
    EXPECT_FALSE(card.basics().recurrence().has_value());
    EXPECT_FALSE(card.endShown());
}

TEST(RepeatEditorSection, OnDateProposesThreeMonthsOnAndNeverGoesBeforeTheStartsDay) {
    Card card;
    card.choose(RecurrencePreset::weekly);
    card.chooseEnd(EndKind::onDate);
    // Three months after 17 December is 17 March of the next year. The end is a day, so the
    // start's nine o'clock is not part of it.
    const Date proposed = wallTime(prague, 2027, 3, 17);
    EXPECT_EQ(card.basics().recurrence()->end, End::until(proposed));
    EXPECT_FALSE(card.section->endDateInput()->isHidden());
    EXPECT_TRUE(card.section->endCountStepper()->isHidden());
    EXPECT_EQ(card.section->endDateInput()->dateField()->date(), QDate(2027, 3, 17));

    card.section->endDateInput()->dateField()->setDate(QDate(2027, 1, 8));
    EXPECT_EQ(card.basics().recurrence()->end, End::until(wallTime(prague, 2027, 1, 8)));

    // The field offers no day before the start; a day before it from elsewhere is the start's.
    card.section->endDateInput()->dateField()->setDate(QDate(2026, 12, 1));
    // The field itself raises 1 December to its minimum, the start's day, and the rule gets the
    // raised date.
    EXPECT_EQ(card.section->endDateInput()->dateField()->date(), QDate(2026, 12, 17));
    EXPECT_EQ(card.basics().recurrence()->end, End::until(wallTime(prague, 2026, 12, 17)));
    // Emitting the signal goes past the field's minimum. The section has to apply the same limit
    // itself and turn 2 November into 17 December.
    Q_EMIT card.section->endDateInput()->dateEdited(wallTime(prague, 2026, 11, 2, 10));
    EXPECT_EQ(card.basics().recurrence()->end, End::until(wallTime(prague, 2026, 12, 17)));
}

TEST(RepeatEditorSection, AfterStartsAtTenAndTheStepperStaysWithinOneTo999) {
    Card card;
    card.choose(RecurrencePreset::daily);
    card.chooseEnd(EndKind::afterCount);
    QSpinBox* stepper = card.section->endCountStepper();
    EXPECT_FALSE(stepper->isHidden());
    EXPECT_EQ(stepper->value(), 10);
    EXPECT_EQ(card.basics().recurrence()->end, End::count(10));
    EXPECT_EQ(stepper->text(), QStringLiteral("10 times"));

    // From 10 this asks for 5010 and stops at 999. The step back asks for a value far below zero
    // and stops at 1, as a spin box does not wrap round unless told to.
    stepper->stepBy(5000);
    EXPECT_EQ(card.basics().recurrence()->end, End::count(999));
    stepper->stepBy(-5000);
    EXPECT_EQ(card.basics().recurrence()->end, End::count(1));

    // Going back to never drops the count from the rule as well as hiding the stepper.
    card.chooseEnd(EndKind::never);
    EXPECT_EQ(card.basics().recurrence()->end, End::never());
    EXPECT_TRUE(stepper->isHidden());
}

TEST(RepeatEditorSection, TentativeAndAwayAreOfferedOnlyWhileTheEventIsSo) {
    for (const EventAvailability extra :
         {EventAvailability::tentative, EventAvailability::unavailable}) {
        SCOPED_TRACE(core::rawValue(extra).toStdString());
        Card card;
        // Reads the segments anew at each call, in the order of the list of availabilities, so it
        // can be compared before and after a change.
        const auto shown = [&] {
            QStringList texts;
            for (const EventAvailability availability : core::kAllEventAvailabilities)
                if (!card.section->showAsSegment(availability)->isHidden())
                    texts << card.section->showAsSegment(availability)->text();
            return texts;
        };
        EXPECT_EQ(shown(), (QStringList{"Busy", "Free"}));
        EXPECT_TRUE(card.section->showAsSegment(EventAvailability::busy)->isChecked());

        card.basics().setAvailability(extra);
        const QString extraTitle =
            extra == EventAvailability::tentative ? QStringLiteral("Tentative") : "Away";
        EXPECT_EQ(shown(), (QStringList{"Busy", "Free", extraTitle}));
        EXPECT_TRUE(card.section->showAsSegment(extra)->isChecked());

        // Leaving the extra state takes its segment away, so it cannot be picked again from the
        // card.
        card.section->showAsSegment(EventAvailability::free)->click();
        EXPECT_EQ(card.basics().availability(), EventAvailability::free);
        EXPECT_EQ(shown(), (QStringList{"Busy", "Free"}));
    }
}

// The note needs a Microsoft calendar, an event loaded as a series, and a rule that differs from
// the loaded one. Each of the last two cases lacks one of the first two conditions.
TEST(RepeatEditorSection, TheSeriesNoteShowsWhileAMicrosoftSeriesRuleDiffersFromTheLoadedOne) {
    struct Case {
        const char* what;
        const char* calendarId;
        bool recurring;
        bool expectsNote;
    };
    const Case cases[] = {
        {"a Microsoft series", "ms:team", true, true},
        {"a series of a local calendar", "home", true, false},
        {"a single Microsoft event", "ms:team", false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        core::EventModel event = recurringEvent(
            test::editorCalendarModel(QString::fromLatin1(row.calendarId), QStringLiteral("Team")));
        // Both facts are cleared. Leaving the flag set would make this a series with an unreadable
        // rule, not a single event.
        if (!row.recurring) {
            event.hasRecurrenceRules = false;
            event.recurrence = std::nullopt;
        }
        Card card(event);
        EXPECT_TRUE(card.section->seriesNote()->isHidden()) << "nothing changed yet";
        card.choose(RecurrencePreset::daily);
        EXPECT_EQ(!card.section->seriesNote()->isHidden(), row.expectsNote);
        if (row.expectsNote) {
            EXPECT_EQ(card.section->seriesNoteText()->text(),
                      QStringLiteral("If any occurrence in this series was changed on its own, "
                                     "Exchange may discard that change."));
        }
        // Picks the choice equal to what was loaded, weekly for the series and never for the
        // single event. The note compares the rules, so returning to the old one hides it although
        // edits were made.
        card.choose(row.recurring ? RecurrencePreset::weekly : RecurrencePreset::never);
        EXPECT_TRUE(card.section->seriesNote()->isHidden()) << "back to the loaded rule";
    }
}

TEST(RepeatEditorSection, TheLabelAndEndFollowTheStartAndTheZone) {
    Card card;
    card.basics().setRecurrence(weekly({5}, End::until(wallTime(prague, 2027, 2, 4))));
    EXPECT_EQ(card.label(), QStringLiteral("Every week"));
    card.model->setStartDate(wallTime(prague, 2026, 12, 18, 9)); // a Friday
    // Moving the start does not rewrite the rule. Day 5 is still Thursday, which on a Friday start
    // is no longer the start's own day, so the label names it.
    EXPECT_EQ(card.label(), QStringLiteral("Every Thursday"));
    // The earliest end follows the start to the 18th, while the chosen end in February stays
    // valid.
    EXPECT_EQ(card.section->endDateInput()->dateField()->minimumDate(), QDate(2026, 12, 18));
}

TEST(RepeatEditorSection, TheEditorWindowPlacesTheCardAfterTheDates) {
    // Created before the view, so the window's texts are in English whatever the session's
    // language is.
    test::LanguageScope english(false);
    EditorFixture fixture(prague);
    std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
    EventEditorView view(model);
    auto* card = view.findChild<RepeatEditorSection*>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(view.column()->indexOf(card), view.repeatSectionIndex());
    EXPECT_EQ(card->width(), view.alertsSection()->width());
}

struct Appearance {
    const char* name;
    kit::OrvoColorScheme scheme;
};

class RepeatEditorSectionScreenshot : public ::testing::TestWithParam<Appearance> {
protected:
    // Set before the test body builds the card, so its widgets are created in the scheme under
    // test.
    void SetUp() override {
        kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
};

// The card alone at the editor's width, as the window shows it.
void saveCard(Card& card, const QString& name) {
    QWidget form;
    form.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(EventEditorView::padding, EventEditorView::padding,
                               EventEditorView::padding, EventEditorView::padding);
    card.section->setFixedWidth(EventEditorView::width - 2 * EventEditorView::padding);
    // The layout makes the form its parent, and the form deletes it on return. release hands over
    // that ownership, since otherwise the card would delete it a second time. The card has no
    // section afterwards, so saving has to be the last step of a test.
    column->addWidget(card.section.release());
    test::saveScreenshot(&form, test::kitTestOutputDirectory(), name);
}

// The tentative state brings in the third availability segment, so the images also show the wider
// row.
core::EventModel tentativeMicrosoftSeries() {
    core::EventModel event = recurringEvent(
        test::editorCalendarModel(QStringLiteral("ms:team"), QStringLiteral("Team")));
    event.availability = EventAvailability::tentative;
    return event;
}

// An edited Microsoft series whose rule now ends on a date: end row and note showing.
TEST_P(RepeatEditorSectionScreenshot, CardWithEndAndSeriesNote) {
    Card card(tentativeMicrosoftSeries());
    // Differs from the weekly rule that was loaded, which makes the note appear. It also comes
    // before the end is chosen, because an end needs a rule to belong to.
    card.choose(RecurrencePreset::biweekly);
    card.chooseEnd(EndKind::onDate);
    saveCard(card, QStringLiteral("repeat-card-end-note-") + QLatin1String(GetParam().name));
}

// The longer Portuguese texts, with a count as the end, fit the card as well.
TEST_P(RepeatEditorSectionScreenshot, CardInPortuguese) {
    Card card(tentativeMicrosoftSeries(), true);
    // Two named weekdays give the button a longer text than a preset, and the change from the
    // loaded rule shows the note as well.
    card.basics().setRecurrence(weekly({2, 4}));
    card.chooseEnd(EndKind::afterCount);
    // The count starts at ten in either language, and only its unit is translated.
    EXPECT_EQ(card.section->endCountStepper()->text(), QStringLiteral("10 vezes"));
    saveCard(card, QStringLiteral("repeat-card-pt-") + QLatin1String(GetParam().name));
}

// Runs each image test once per scheme and names the runs after it, so the two do not write to the
// same file.
INSTANTIATE_TEST_SUITE_P(Appearances, RepeatEditorSectionScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app
