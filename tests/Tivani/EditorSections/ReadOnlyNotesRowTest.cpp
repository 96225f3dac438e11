/*
 * Checks how notes that may be read but not changed are shown: as plain, selectable text of at
 * most four lines, with a hint beneath. The first two tests build the row alone, fix its width and
 * settle the layout before reading it, because what fits on a line depends on that width. A third
 * opens the whole editor and checks that either the editable or the read-only notes are showing,
 * not both. The last draws the row and the invitation note in light and dark.
 */
#include "Tivani/EditorSections/ReadOnlyNotesRow.h"

#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/EditorSections/InviteNoteRow.h"
#include "Tivani/EventEditor/EditorDivider.h"
#include "Tivani/EventEditor/EditorNotesRow.h"
#include "Tivani/EventEditor/EditorSection.h"
#include "Tivani/EventEditor/EditorTextFieldRow.h"
#include "Tivani/EventEditor/EventEditorView.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/support/Screenshot.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

const QString hint = QStringLiteral("To edit the description, use Outlook.");
constexpr int rowWidth = 440;

// Counts from 1 and puts no line break at the end, so three lines hold two breaks. The text for 4
// is the exact beginning of the text for 10, which lets the cut result be written as the former
// plus an ellipsis.
QString numberedLines(int count) {
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << QStringLiteral("Item %1 of the agenda").arg(line);
    return lines.join(QLatin1Char('\n'));
}

// Four is the limit, so the cases sit below it, on it and beyond it. Exactly four lines must show
// without a mark, as nothing is cut.
TEST(ReadOnlyNotesRow, ShowsAtMostFourLinesAndMarksWhatIsCut) {
    struct Case {
        const char* what;
        QString notes;
        QString shown;
    };
    // 999 characters without a line break, so the lines found in the label can come only from
    // wrapping.
    const QString longLine = QString(QStringLiteral("word ")).repeated(200).trimmed();
    const Case cases[] = {
        {"three lines stay whole", numberedLines(3), numberedLines(3)},
        {"four lines stay whole", numberedLines(4), numberedLines(4)},
        {"ten lines show four, the last cut", numberedLines(10), numberedLines(4) + QChar(0x2026)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        ReadOnlyNotesRow notes(row.notes, hint);
        notes.setFixedWidth(rowWidth);
        test::settleLayout(&notes);
        EXPECT_EQ(notes.notesLabel()->text(), row.shown);
        // Cutting touches the label alone. The row goes on returning the full text it was given.
        EXPECT_EQ(notes.notes(), row.notes) << "the notes themselves stay whole";
        const QLabel* shown = notes.notesLabel();
        // One line more than there are breaks: the ten-line case shows three breaks, so the label
        // needs room for four lines.
        const int lineCount = int(row.shown.count(QLatin1Char('\n'))) + 1;
        EXPECT_GE(shown->height(), lineCount * shown->fontMetrics().lineSpacing())
            << "every line shown has room";
        // QRect::bottom is the last row of pixels inside the label, so a smaller value than the
        // hint's top lets the two touch but not overlap.
        EXPECT_LT(shown->geometry().bottom(), notes.hintLabel()->geometry().top())
            << "the hint comes under the notes, not over them";
    }

    ReadOnlyNotesRow wrapped(longLine, hint);
    wrapped.setFixedWidth(rowWidth);
    test::settleLayout(&wrapped);
    // The row writes its own line breaks into the label, so splitting at them gives the lines as
    // shown.
    const QStringList lines = wrapped.notesLabel()->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), ReadOnlyNotesRow::maximumLines) << "one long paragraph wraps";
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    // A line wider than the label would be clipped or wrapped once more, which would break the
    // limit of four.
    for (const QString& line : lines)
        EXPECT_LE(wrapped.notesLabel()->fontMetrics().horizontalAdvance(line),
                  wrapped.notesLabel()->contentsRect().width())
            << line.toStdString();
}

TEST(ReadOnlyNotesRow, EmptyNotesShowOnlyTheHintAndTheNotesCanBeSelected) {
    ReadOnlyNotesRow notes(QString(), hint);
    notes.setFixedWidth(rowWidth);
    test::settleLayout(&notes);
    // isVisible is true only for a widget whose window is shown, so these checks depend on
    // settleLayout having run.
    EXPECT_FALSE(notes.notesLabel()->isVisible());
    EXPECT_TRUE(notes.hintLabel()->isVisible());
    EXPECT_EQ(notes.hintLabel()->text(), hint);
    EXPECT_EQ(notes.accessibleName(), hint);
    EXPECT_EQ(notes.objectName(), QStringLiteral("editor.notes.readOnly"));

    // Giving notes to a row that began without any has to bring the hidden label back.
    notes.setNotes(QStringLiteral("<b>Agenda</b>"));
    EXPECT_TRUE(notes.notesLabel()->isVisible());
    EXPECT_EQ(notes.notesLabel()->textFormat(), Qt::PlainText) << "notes come from outside";
    EXPECT_TRUE(notes.notesLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The notes and the hint are joined by a line break, with the tags kept as text. Without notes
    // the name was the hint alone, with no empty first line.
    EXPECT_EQ(notes.accessibleName(), QStringLiteral("<b>Agenda</b>\n") + hint);
}

TEST(ReadOnlyNotesRow, TheEditorShowsItInPlaceOfTheNotesOnlyWhileTheyMayNotBeEdited) {
    struct Case {
        const char* what;
        bool microsoftEvent;
    };
    const Case cases[] = {{"a new event", false}, {"an event of the Microsoft source", true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const platform::Calendar prague = test::gregorian("Europe/Prague");
        const platform::Date nine = test::wallTime(prague, 2026, 12, 17, 9);
        test::EditorFixture fixture(prague);
        std::optional<core::EventModel> editing;
        if (row.microsoftEvent) {
            core::EventModel event;
            event.id = QStringLiteral("ms:e1");
            event.title = QStringLiteral("Review");
            event.start = nine;
            event.end = nine.addingSeconds(3600);
            // Picks the fixture's third calendar by position. It has to be a Microsoft one, so a
            // change in the order of that list would change what this case tests.
            event.calendar = fixture.service->calendarList[2];
            event.notes = QStringLiteral("Agenda");
            editing = event;
        }
        std::shared_ptr<EventEditorViewModel> model = fixture.make(nine, editing);
        EventEditorView view(model);
        // The row exists in both cases and just its visibility differs, which is why it must be
        // found for a new event too.
        auto* readOnly = view.findChild<ReadOnlyNotesRow*>();
        ASSERT_NE(readOnly, nullptr);
        EXPECT_EQ(readOnly->isVisibleTo(&view), row.microsoftEvent);
        EXPECT_EQ(view.notesRow()->isVisibleTo(&view), !row.microsoftEvent);
        if (row.microsoftEvent) {
            EXPECT_EQ(readOnly->notes(), QStringLiteral("Agenda"));
        }
    }
}

struct Appearance {
    const char* name;
    kit::OrvoColorScheme scheme;
};

class ReadOnlyNotesScreenshot : public ::testing::TestWithParam<Appearance> {};

// The place and notes card of an event kept in a Microsoft 365 calendar, and under it the
// invitees of a new event in a system calendar with the note on how the invitation goes.
TEST_P(ReadOnlyNotesScreenshot, ReadOnlyNotesWithTheInvitationNote) {
    // Forced before any widget is made, so the whole form is built in the scheme under test.
    kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    test::EditorFixture fixture(test::gregorian("Europe/Prague"));
    auto model = fixture.make(test::wallTime(test::gregorian("Europe/Prague"), 2026, 12, 17, 9));
    model->setAttendeesText(QStringLiteral("ana@example.com, bob@example.com"));

    QWidget form;
    form.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto* fields = new EditorSection;
    fields->setFixedWidth(rowWidth);
    auto* place =
        new EditorTextFieldRow(QStringLiteral("Location"), QStringLiteral("mappin.and.ellipse"));
    place->setText(QStringLiteral("Sala 4"));
    fields->addRow(place);
    fields->addRow(new EditorDivider);
    // The middle paragraph is long enough to wrap at this width, while the line breaks around it
    // are part of the notes.
    auto* notes = new ReadOnlyNotesRow(
        QStringLiteral("Agenda: quarterly numbers\nHiring plan for the spring, with the budget "
                       "that finance sent on Monday\nQuestions"),
        hint);
    fields->addRow(notes);
    layout->addWidget(fields);
    auto* meeting = new EditorSection;
    meeting->setFixedWidth(rowWidth);
    auto* invitees = new EditorTextFieldRow(QStringLiteral("Invitees (name or email)"),
                                            QStringLiteral("person.crop.circle"));
    // Copied by hand because a bare text row is not tied to the model. The note row below reads
    // the same invitees from the model itself, so the two agree.
    invitees->setText(model->attendeesText());
    meeting->addRow(invitees);
    meeting->addRow(new InviteNoteRow(*model));
    layout->addWidget(meeting);
    test::saveScreenshot(&form, test::kitTestOutputDirectory(),
                         QStringLiteral("read-only-notes-") + QLatin1String(GetParam().name));
    // Stands after the capture because the form is laid out there. Before that the labels have no
    // final geometry to compare.
    EXPECT_LT(notes->notesLabel()->geometry().bottom(), notes->hintLabel()->geometry().top())
        << "the hint comes under the wrapped notes, not over them";
}

INSTANTIATE_TEST_SUITE_P(Appearances, ReadOnlyNotesScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app
