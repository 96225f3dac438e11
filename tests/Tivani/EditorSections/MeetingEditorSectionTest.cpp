// The editor's meeting card over an editor model with fakes, offscreen.
#include "Tivani/EditorSections/MeetingEditorSection.h"

#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/EditorSections/AttendeeSuggestionRow.h"
#include "Tivani/EditorSections/FindMeetingTimeRow.h"
#include "Tivani/EditorSections/InviteNoteRow.h"
#include "Tivani/EventEditor/EditorDivider.h"
#include "Tivani/EventEditor/EditorTextFieldRow.h"
#include "Tivani/People/AttendeeAvatar.h"
#include "Tivani/People/LocalPersonPhotoFetching.h"
#include "Tivani/People/PeoplePhotos.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Settings/OrvoToggle.h"
#include "RoridoDizi/Meetings/InviteDelivery.h"
#include "tests/Tivani/People/TestPortrait.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

namespace orvo::app {
namespace {

using namespace std::chrono_literals;
using platform::Calendar;
using platform::Date;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;

// Declared before nine, which is computed from it: objects in one source file are initialised in
// the order they are declared, so swapping the two would use an unbuilt calendar.
const Calendar prague = gregorian("Europe/Prague");
// A fixed instant in a named zone, so the editors made here do not depend on the day or the
// machine's zone.
const Date nine = wallTime(prague, 2026, 12, 17, 9);
// The cut texts and the two-line summary are measured at this width. Another value can change
// which texts fit, and with it the expected results.
constexpr int cardWidth = 440;

// Leaving the name out makes an attendee known by address alone, which is different from one whose
// name is an empty string.
core::MeetingAttendee person(const char* email, std::optional<QString> name = std::nullopt) {
    return core::MeetingAttendee{std::move(name), QString::fromUtf8(email)};
}

using test::portrait;

// The address book's photos, by address.
class PhotoTable final : public LocalPersonPhotoFetching {
public:
    // The lookup compares addresses exactly, case included, so a key has to be spelled like the
    // address the service asks for.
    QHash<QString, QByteArray> photos;
    bool hasAccess() const override { return true; }
    // The address comes by value because a coroutine keeps its parameters in its own frame, while
    // a reference could dangle after a suspension. An unlisted address gives nullopt and not empty
    // bytes, so "no photo" stays distinct from a photo without data.
    QCoro::Task<std::optional<QByteArray>> photo(QString email) override {
        if (photos.contains(email))
            co_return photos.value(email);
        co_return std::nullopt;
    }
};

// Sends one key press for each UTF-16 unit through the widget's own key handling. A line edit then
// reports the change as typed by the user, which setText does not do. sendEvent delivers at once,
// so the field holds the whole text on return and the events can live on the stack.
void typeText(QWidget* target, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &press);
    }
}

// An editor over fakes with an address book (Ana, with a photo, and Anton, without a name)
// and a Microsoft directory (Andrea), and the photo service over that address book.
class MeetingEditorSectionTest : public ::testing::Test {
protected:
    // The three people from the two sources all begin with "An" in any case, so one typed prefix
    // can bring them back together and show how the sources are merged.
    MeetingEditorSectionTest() {
        directory->people = {person("ana@souza.example", QStringLiteral("Ana Souza")),
                             person("anton@example.org")};
        fixture.service->attendeeSearchResults = {
            person("Andrea.Kovac@Contoso.com", QStringLiteral("Andrea Kovač"))};
        photoTable->photos.insert(QStringLiteral("ana@souza.example"),
                                  portrait(QColor(0x4A, 0x7B, 0x9D)));
    }

    // The caller owns the model and has to declare it before any section built on it. Locals are
    // destroyed in reverse order, so the section then goes first and never refers to a dead model.
    std::unique_ptr<EventEditorViewModel> makeModel(std::optional<core::EventModel> editing = {}) {
        auto model = fixture.make(nine, std::move(editing));
        model->setAttendeeDirectory(directory);
        return model;
    }

    // Lets the quarter-second wait pass and the answers arrive.
    void letSuggestionsArrive() {
        // The clock moves before the scheduler runs on, because the search starts only once the
        // typing has paused. Without this call a test sees the typed text in the model but no
        // rows.
        fixture.scheduler->advanceBy(250ms);
        fixture.scheduler->start();
    }

    EditorFixture fixture{prague};
    std::shared_ptr<test::FakeAttendeeDirectory> directory =
        std::make_shared<test::FakeAttendeeDirectory>();
    // Each test gets a folder of its own, removed afterwards, so a photo cached by one test cannot
    // turn up in another.
    QTemporaryDir cacheFolder;
    platform::InMemoryUserDefaults defaults;
    std::shared_ptr<PhotoTable> photoTable = std::make_shared<PhotoTable>();
    // Declared last because its initialiser reads cacheFolder, defaults and photoTable, which must
    // exist by then. Destruction runs the other way, so the service goes before the folder it
    // caches in.
    PeoplePhotos photos{std::make_shared<core::PersonPhotoCache>(cacheFolder.path(),
                                                                 PeoplePhotos::cacheTimeToLive,
                                                                 PeoplePhotos::cacheMemoryEntries),
                        defaults, photoTable};
};

// Keeps the order of the rows, so a comparison with the result checks the order as well as the
// people.
QStringList emails(const QList<AttendeeSuggestionRow*>& rows) {
    QStringList result;
    for (const AttendeeSuggestionRow* row : rows)
        result << row->attendee().email;
    return result;
}

// Follows one invitation from key press to summary: the text reaches the model at once, the rows
// come after the wait, and a click on a row writes the address back into both model and field.
TEST_F(MeetingEditorSectionTest, TypingANameSuggestsPeopleAndPickingOneInvitesThem) {
    auto model = makeModel();
    MeetingEditorSection section(*model, &photos);
    section.setFixedWidth(cardWidth);
    section.show();
    EXPECT_FALSE(section.suggestionList()->isVisibleTo(&section));
    EXPECT_FALSE(section.summaryLine()->isVisibleTo(&section));

    typeText(section.inviteesField()->field(), QStringLiteral("An"));
    EXPECT_EQ(model->attendeesText(), QStringLiteral("An"));
    letSuggestionsArrive();
    // These pointers are good only until the list is rebuilt. The click below empties the list, so
    // nothing may read rows after it.
    const QList<AttendeeSuggestionRow*> rows = section.suggestionRows();
    // The Microsoft directory's person comes before the address book's two. The order is not
    // alphabetical, since Ana would then precede Andrea. The check is an ASSERT because the lines
    // below index three rows.
    ASSERT_EQ(emails(rows), (QStringList{QStringLiteral("Andrea.Kovac@Contoso.com"),
                                         QStringLiteral("ana@souza.example"),
                                         QStringLiteral("anton@example.org")}));
    EXPECT_TRUE(section.suggestionList()->isVisibleTo(&section));
    // The directory's person may show a remote photo even though the address differs in
    // case from what the model keeps; the address book's people leave it to the avatar.
    EXPECT_EQ(rows[0]->allowsRemotePhoto(), std::optional(true));
    EXPECT_EQ(rows[1]->allowsRemotePhoto(), std::nullopt);
    // Texts that fit are shown whole.
    EXPECT_EQ(rows[0]->shownName(), QStringLiteral("Andrea Kovač"));
    EXPECT_EQ(rows[1]->shownName(), QStringLiteral("Ana Souza"));
    // A person without a name shows the address twice.
    EXPECT_EQ(rows[2]->nameText(), QStringLiteral("anton@example.org"));
    EXPECT_EQ(rows[2]->shownEmail(), QStringLiteral("anton@example.org"));
    // The address book's photo replaces Ana's initials.
    EXPECT_TRUE(test::processEventsUntil([&] { return rows[1]->avatar()->hasPhoto(); }));

    rows[1]->click();
    // The picked address replaces the typed "An" and is not added after it. The trailing comma and
    // space leave the field ready for the next invitee.
    EXPECT_EQ(model->attendeesText(), QStringLiteral("ana@souza.example, "));
    EXPECT_EQ(section.inviteesField()->text(), QStringLiteral("ana@souza.example, "));
    ASSERT_EQ(model->attendees().size(), 1u);
    // The text holds nothing but the address, so the name has to come from what the model learned
    // with the suggestion.
    EXPECT_EQ(model->attendees()[0].name, QStringLiteral("Ana Souza"));
    EXPECT_TRUE(section.suggestionRows().isEmpty());
    EXPECT_FALSE(section.suggestionList()->isVisibleTo(&section)) << "no gap is left";
    EXPECT_TRUE(section.summaryLine()->isVisibleTo(&section));
    EXPECT_EQ(section.summaryText(), QStringLiteral("ana@souza.example"));
}

// Each case pairs a name with an address and says which of them must survive whole at the card's
// width. The first also carries tags, which have to come back character for character instead of
// being read as bold text.
TEST_F(MeetingEditorSectionTest, ASuggestionCutsOnlyWhatDoesNotFitAndKeepsMarkupAsTyped) {
    const QString longName = QStringLiteral("Maria Aparecida dos Santos Oliveira Pereira da Silva");
    const QString longAddress = QStringLiteral("maria.aparecida.dos.santos.oliveira@example.com");
    struct Case {
        const char* what;
        QString name;
        QString email;
        bool nameWhole;
        bool emailWhole;
    } cases[] = {
        {"both short", QStringLiteral("Eva <b>Bold</b>"), QStringLiteral("eva@example.com"), true,
         true},
        {"a long name gives way to the address", longName, QStringLiteral("maria@example.com"),
         false, true},
        {"a long address gives way to the name", QStringLiteral("Maria"), longAddress, true, false},
    };
    const QChar ellipsis(0x2026);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        AttendeeSuggestionRow suggestion({row.name, row.email}, std::nullopt, &photos);
        // The row stands alone without a layout, so it gets its size by hand. What is cut depends
        // on this width, and the texts are read after it.
        suggestion.resize(cardWidth, suggestion.sizeHint().height());
        EXPECT_EQ(suggestion.shownName() == row.name, row.nameWhole);
        EXPECT_EQ(suggestion.shownEmail() == row.email, row.emailWhole);
        EXPECT_EQ(suggestion.shownName().endsWith(ellipsis), !row.nameWhole);
        EXPECT_EQ(suggestion.shownEmail().endsWith(ellipsis), !row.emailWhole);
    }
}

// Covers the two jobs of the summary: turning mixed input into bare addresses, and keeping its
// height bounded however many there are.
TEST_F(MeetingEditorSectionTest, TheSummaryJoinsTheAddressesAndTakesAtMostTwoLines) {
    auto model = makeModel();
    MeetingEditorSection section(*model, &photos);
    // The input mixes a comma and a semicolon as separators and gives one person as a name with
    // the address in angle brackets. The summary drops the name "Eva" and joins the three
    // addresses with a middle dot.
    model->setAttendeesText(
        QStringLiteral("rita@contoso.com, bo@example.com; Eva <eva@example.com>"));
    EXPECT_EQ(section.summaryText(),
              QStringLiteral("rita@contoso.com \u00B7 bo@example.com \u00B7 eva@example.com"));
    const int threeShort = section.summaryLine()->heightForWidth(cardWidth);

    QStringList many;
    for (int index = 0; index < 30; ++index)
        many << QStringLiteral("someone.with.a.long.address%1@example.com").arg(index);
    model->setAttendeesText(many.join(QStringLiteral(", ")));
    const int cut = section.summaryLine()->heightForWidth(cardWidth);
    // The three short addresses have to be lower than the capped height. Were they equal, the
    // comparison of ten with thirty addresses below would prove nothing about the cap.
    EXPECT_GT(cut, threeShort);
    model->setAttendeesText(many.mid(0, 10).join(QStringLiteral(", ")));
    // Ten addresses of forty characters already overflow two lines, so the height for ten equals
    // the height for thirty.
    EXPECT_EQ(section.summaryLine()->heightForWidth(cardWidth), cut) << "two lines, then cut";
}

// The fields down to teams set up a case, and the last three are the expected result. The value of
// teams is also what the switch has to show.
struct CardCase {
    const char* what;
    bool signedIn;
    bool editing;
    // The id of the calendar to select. The next two flags decide whether the fake service lists
    // this id as taking Teams meetings and as taking invitees.
    const char* calendar;
    bool teamsCalendar;
    bool inviteesCalendar;
    bool teams;
    // What the card shows.
    bool teamsEnabled;
    bool invitees;
    bool hint;
};

// Checks the state of a card built on a model that is already set up, while the tests after this
// one change the model under a living card.
TEST_F(MeetingEditorSectionTest, WhatTheCardShowsFollowsTheCalendarTheAccountAndTeams) {
    const CardCase cases[] = {
        {"a new event on a local calendar", false, false, "home", false, false, false, true, true,
         false},
        {"Teams without an account: the composer sends it", false, false, "home", false, false,
         true, true, true, true},
        {"signed in, a local calendar takes no Teams", true, false, "home", false, false, false,
         false, true, false},
        {"signed in, a Microsoft calendar with Teams and invitees", true, false, "ms:team", true,
         true, false, true, true, false},
        {"signed in, Teams on a calendar without invitees", true, false, "ms:team", true, false,
         true, true, false, true},
        {"an edited event without an account", false, true, "home", false, false, false, false,
         false, false},
    };
    for (const CardCase& row : cases) {
        SCOPED_TRACE(row.what);
        // A fresh fixture for each case, because the account and the calendar sets filled below
        // would otherwise carry over into the next one.
        EditorFixture local{prague};
        if (row.signedIn)
            local.service->account =
                core::MicrosoftAccount{QStringLiteral("Me"), QStringLiteral("me@contoso.com"), {}};
        if (row.teamsCalendar)
            local.service->teamsCalendars.insert(QString::fromLatin1(row.calendar));
        if (row.inviteesCalendar)
            local.service->attendeeCalendars.insert(QString::fromLatin1(row.calendar));
        std::optional<core::EventModel> editing;
        if (row.editing) {
            core::EventModel event;
            event.id = QStringLiteral("e1");
            event.title = QStringLiteral("Review");
            event.start = nine;
            event.end = nine.addingSeconds(3600);
            event.calendar = local.service->calendarList[0];
            editing = event;
        }
        auto model = local.make(nine, editing);
        // The calendar is selected before Teams is set and the section is built last, so the card
        // has to work out its first state from the model without having seen a change.
        model->setSelectedCalendarId(QString::fromLatin1(row.calendar));
        model->setTeamsMeeting(row.teams);
        MeetingEditorSection section(*model, &photos);
        EXPECT_EQ(section.teamsToggle()->isEnabled(), row.teamsEnabled);
        EXPECT_EQ(section.teamsToggle()->isChecked(), row.teams) << "shown even when disabled";
        EXPECT_EQ(section.inviteesBlock()->isVisibleTo(&section), row.invitees);
        EXPECT_EQ(section.teamsHint()->isVisibleTo(&section), row.hint);
        // Visibility and text are checked apart: a hint that does not apply has to be hidden and
        // also hold no text.
        EXPECT_EQ(section.teamsHint()->text().isEmpty(), !row.hint);
        // The prompt depends on whether an event is edited, not on whether the block shows. The
        // last case checks it while the invitees are hidden.
        EXPECT_EQ(section.inviteesField()->field()->placeholderText(),
                  row.editing ? QStringLiteral("Add invitees (name or email)")
                              : QStringLiteral("Invitees (name or email)"));
        // One visible divider sets the flag. Where invitees are expected a single one is enough,
        // but where they are not, every divider in the card has to be hidden.
        bool dividerShown = false;
        for (const EditorDivider* divider : section.findChildren<EditorDivider*>())
            dividerShown |= divider->isVisibleTo(&section);
        EXPECT_EQ(dividerShown, row.invitees) << "no divider follows the Teams row alone";
    }
}

// Runs the binding both ways: a click on the switch reaches the model, and a change in the model
// reaches the switch without building a new section.
TEST_F(MeetingEditorSectionTest, TheSwitchSetsTeamsAndFollowsTheModel) {
    auto model = makeModel();
    MeetingEditorSection section(*model, &photos);
    section.teamsToggle()->click();
    EXPECT_TRUE(model->isTeamsMeeting());
    model->setTeamsMeeting(false);
    EXPECT_FALSE(section.teamsToggle()->isChecked());
}

TEST_F(MeetingEditorSectionTest, AFurtherInviteesRowShowsAndHidesWithTheInvitees) {
    auto model = makeModel();
    MeetingEditorSection section(*model, &photos);
    // Created without a parent. isVisibleTo asks about an ancestor, so the checks below make sense
    // once addInviteesRow has placed the label inside the section.
    auto* note = new QLabel(QStringLiteral("note"));
    section.addInviteesRow(note);
    EXPECT_TRUE(note->isVisibleTo(&section));
    // Teams on a Microsoft calendar that takes no invitees.
    model->setTeamsMeeting(true);
    fixture.service->account =
        core::MicrosoftAccount{QStringLiteral("Me"), QStringLiteral("me@contoso.com"), {}};
    // Nothing here lists "ms:team" as a calendar that takes invitees. With an account and Teams
    // on, this is the table's fifth case, reached by changing a living card.
    model->setSelectedCalendarId(QStringLiteral("ms:team"));
    EXPECT_FALSE(section.inviteesBlock()->isVisibleTo(&section));
    EXPECT_FALSE(note->isVisibleTo(&section));
}

// Teams without an account: Save hands the meeting to Teams or Outlook on the web, and the
// hint under the switch says which. The invitation note would say otherwise, so it gives way.
TEST_F(MeetingEditorSectionTest, OneExplanationSaysWhereTheMeetingGoes) {
    auto model = makeModel();
    MeetingEditorSection section(*model, &photos);
    auto* note = new InviteNoteRow(*model);
    section.addInviteesRow(note);
    // Gathers the texts of both explanations that are showing. Comparing the whole list therefore
    // proves that the right one is there and that the other is gone.
    const auto explanations = [&] {
        QStringList shown;
        if (section.teamsHint()->isVisibleTo(&section))
            shown << section.teamsHint()->text();
        // Two conditions, because the row can sit in a visible block and still have no note to
        // show.
        if (note->isVisibleTo(&section) && note->showsNote())
            shown << note->noteLabel()->text();
        return shown;
    };
    model->setAttendeesText(QStringLiteral("ana@example.com"));
    EXPECT_EQ(explanations(),
              QStringList{*core::InviteDelivery(core::InviteDelivery::emailInvite).note()});

    model->setTeamsMeeting(true);
    EXPECT_EQ(explanations(), QStringList{*model->teamsHint()});

    model->setTeamsMeeting(false);
    // The hint goes and the note returns in the same step, so the count is one again and never two
    // or none.
    EXPECT_EQ(explanations().size(), 1);
}

// The name ends up in the test's name and in the image's file name, so it has to keep to letters,
// digits and underscores, as GoogleTest requires.
struct Appearance {
    const char* name;
    kit::OrvoColorScheme scheme;
};

class MeetingEditorSectionScreenshot : public MeetingEditorSectionTest,
                                       public ::testing::WithParamInterface<Appearance> {
protected:
    // Runs after the fixture is constructed and before the test body, so the widgets are created
    // under the forced scheme.
    void SetUp() override {
        kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    // The appearance object is shared by the whole process. Clearing the forced scheme keeps it
    // from colouring later tests.
    void TearDown() override {
        kit::OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }
};

// Two invitees recognised, a third name typed with its suggestions (a photo from the address
// book, the Microsoft directory, an address without a name), Teams on without an account.
TEST_P(MeetingEditorSectionScreenshot, CardWithSuggestions) {
    auto model = makeModel();
    model->setTeamsMeeting(true);
    QWidget window;
    window.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(20, 20, 20, 20);
    // The layout makes the window its parent, so the window deletes it. The model is declared
    // before the window and therefore outlives the section.
    auto* section = new MeetingEditorSection(*model, &photos);
    section->setFixedWidth(cardWidth);
    column->addWidget(section);
    column->addStretch();
    // Set through the model instead of typed. The last piece, "An", is still an open name and
    // brings the three suggestions, while the two complete addresses before it count as invitees.
    model->setAttendeesText(QStringLiteral("rita@contoso.com, bo.lindqvist@example.com, An"));
    letSuggestionsArrive();
    ASSERT_EQ(section->suggestionRows().size(), 3);
    test::settleLayout(&window);
    // The photo arrives later than the row, and an image taken too early would show initials. The
    // condition fetches the rows anew each time, so it holds no pointer to a row that has been
    // replaced.
    EXPECT_TRUE(test::processEventsUntil(
        [&] { return section->suggestionRows()[1]->avatar()->hasPhoto(); }));
    test::saveScreenshot(&window, test::kitTestOutputDirectory(),
                         QStringLiteral("meeting-card-suggestions-") +
                             QLatin1String(GetParam().name));
}

// The last argument names each run after its appearance, so a test ends in "/light" or "/dark" and
// not in an index.
INSTANTIATE_TEST_SUITE_P(Appearances, MeetingEditorSectionScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app
