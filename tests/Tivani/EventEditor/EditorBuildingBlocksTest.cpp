/*
 * Drives the event editor's form widgets without a view model, then draws them together as one
 * picture. The behaviour tests send key events or clicks, count what comes back through textEdited
 * or the save callback, and check that text echoed by the owner leaves the caret where it was. The
 * test of Return in the notes depends on order: the window has to be active and the right widget
 * focused before the shortcut fires. The last test lays out a sample form in the light and dark
 * schemes and saves a screenshot.
 */
#include "Tivani/EventEditor/EditorDivider.h"
#include "Tivani/EventEditor/EditorFooter.h"
#include "Tivani/EventEditor/EditorHeader.h"
#include "Tivani/EventEditor/EditorIcon.h"
#include "Tivani/EventEditor/EditorNotesRow.h"
#include "Tivani/EventEditor/EditorNotesTextView.h"
#include "Tivani/EventEditor/EditorRow.h"
#include "Tivani/EventEditor/EditorSection.h"
#include "Tivani/EventEditor/EditorTextFieldRow.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/support/Screenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

// Types as a person would: one key event per character.
void typeText(QWidget* target, const QString& text) {
    for (const QChar character : text) {
        // The key code is 0, so the character travels in the event's text, which Qt's text widgets
        // insert at the caret. sendEvent delivers before it returns, so one edit is finished
        // before the next character is sent.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &press);
    }
}

// Pastes through the same path as the clipboard does.
class PastingNotes : public EditorNotesTextView {
public:
    // insertFromMimeData is protected in Qt's text editors, so it takes a subclass to call it.
    // Calling it directly keeps the system clipboard out of the test.
    void paste(const QMimeData& mime) { insertFromMimeData(&mime); }
};

TEST(EditorNotesTextView, TypingReportsTheWholeTextAndKeepsTheCaret) {
    EditorNotesTextView notes;
    QStringList edited;
    QObject::connect(&notes, &EditorNotesTextView::textEdited,
                     [&](const QString& text) { edited.append(text); });
    typeText(&notes, QStringLiteral("ab"));
    ASSERT_EQ(edited.size(), 2);
    EXPECT_EQ(edited.last(), QStringLiteral("ab"));

    // The caret goes between "a" and "b" because replacing the whole text would move it away from
    // there. Position 1 after the echo shows that equal text leaves the document untouched.
    QTextCursor caret = notes.textCursor();
    caret.setPosition(1);
    notes.setTextCursor(caret);
    notes.setBoundText(QStringLiteral("ab")); // the owner echoes what was typed
    EXPECT_EQ(notes.textCursor().position(), 1);

    // Text that differs does replace the content, yet the count stays at the two typed letters.
    // Otherwise an owner would get its own text back as if the user had edited it.
    notes.setBoundText(QStringLiteral("from elsewhere"));
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("from elsewhere"));
    EXPECT_EQ(edited.size(), 2) << "the owner's own text is not reported back";
}

TEST(EditorNotesTextView, PastedFormattingArrivesAsPlainText) {
    PastingNotes notes;
    QMimeData data;
    // Both forms are offered, so the view could take the rich one; the test shows that the plain
    // one wins.
    data.setHtml(QStringLiteral("<b>bold</b> <a href=\"https://x\">link</a>"));
    data.setText(QStringLiteral("bold link"));
    notes.paste(data);
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("bold link"));
    // toPlainText would hide leftover formatting, so this looks at the HTML export, where Qt
    // writes bold as a font-weight style.
    EXPECT_FALSE(notes.document()->toHtml().contains(QStringLiteral("font-weight:700")));
}

TEST(EditorTextFieldRow, EchoedTextLeavesTheFieldAlone) {
    EditorTextFieldRow row(QStringLiteral("Location"), QStringLiteral("link"));
    QStringList edited;
    QObject::connect(&row, &EditorTextFieldRow::textEdited,
                     [&](const QString& text) { edited.append(text); });
    // The keys go to the inner field while the signal is read from the row, so this also covers
    // the forwarding between them.
    typeText(row.field(), QStringLiteral("Rua"));
    EXPECT_EQ(edited.last(), QStringLiteral("Rua"));
    // Setting a QLineEdit's text puts the cursor at the end, here 3, so a cursor still at 1 shows
    // that the equal text was not set again.
    row.field()->setCursorPosition(1);
    row.setText(QStringLiteral("Rua"));
    EXPECT_EQ(row.field()->cursorPosition(), 1);
}

TEST(EditorFooter, ReturnSavesOnlyWhileSaveIsEnabled) {
    int saves = 0;
    EditorFooter footer([&] { ++saves; });
    // Both ways to save are tried in both states. While disabled they add nothing; once enabled,
    // triggerDefault adds one and the click another, which gives 2.
    footer.setSaveEnabled(false);
    EXPECT_FALSE(footer.triggerDefault());
    footer.saveButton()->click();
    EXPECT_EQ(saves, 0);
    footer.setSaveEnabled(true);
    EXPECT_TRUE(footer.triggerDefault());
    footer.saveButton()->click();
    EXPECT_EQ(saves, 2);
}

// What the window's Return key runs: a new line in the notes, Save elsewhere.
TEST(EditorFooter, ReturnInTheNotesStartsANewLineInsteadOfSaving) {
    // Declared before the window so that it outlives the footer, whose callback holds a reference
    // to it.
    int saves = 0;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* notes = new EditorNotesTextView;
    auto* title = new QLineEdit;
    auto* footer = new EditorFooter([&] { ++saves; });
    layout->addWidget(title);
    layout->addWidget(notes);
    layout->addWidget(footer);
    window.show();
    // Focus takes effect in the active window. Without this step setFocus would merely be
    // remembered, and the shortcut's handler could not tell the notes from the title.
    QApplication::setActiveWindow(&window);
    QShortcut* returnKey = nullptr;
    // Qt treats Return and the keypad's Enter as different keys, so the search asks for Return
    // exactly.
    for (QShortcut* shortcut : footer->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::Key_Return))
            returnKey = shortcut;
    ASSERT_NE(returnKey, nullptr);

    notes->setFocus();
    notes->setBoundText(QStringLiteral("line"));
    // The new line goes in at the caret, which therefore has to stand behind "line" to give
    // "line\n".
    notes->moveCursor(QTextCursor::End);
    Q_EMIT returnKey->activated();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("line\n"));
    EXPECT_EQ(saves, 0);

    title->setFocus();
    Q_EMIT returnKey->activated();
    EXPECT_EQ(saves, 1);
}

TEST(EditorFooter, CancelWithoutAnActiveWindowDoesNothing) {
    EditorFooter footer([] {});
    // Makes sure of the test's premise: a window left active by an earlier test would turn this
    // into a different case.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    footer.cancelButton()->click(); // must not crash or close anything
    SUCCEED();
}

TEST(EditorRow, ALongTitleStaysOnOneLineAndGivesWayToTheControl) {
    const QString title =
        QStringLiteral("A row title far too long to fit beside its control in one line");
    auto* control = new QPushButton(QStringLiteral("São Paulo"));
    EditorRow row(title, QStringLiteral("globe"), control);
    row.setFixedWidth(240);
    test::settleLayout(&row);
    const QLabel* label = nullptr;
    // The search for labels can also return the row's icon, so icons are skipped to leave the
    // title.
    for (const QLabel* candidate : row.findChildren<QLabel*>())
        if (!qobject_cast<const EditorIcon*>(candidate))
            label = candidate;
    ASSERT_NE(label, nullptr);
    // The ellipsis is part of the label's own text, so the row shortens the title itself instead
    // of letting the label clip it.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_FALSE(label->wordWrap());
    EXPECT_GE(control->width(), control->sizeHint().width());
    EXPECT_EQ(row.height(), 34);
}

struct Appearance {
    // Ends both the test's name and the picture's, so it must be unique and hold only letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    kit::OrvoColorScheme scheme;
};

class EditorBuildingBlocksScreenshot : public ::testing::TestWithParam<Appearance> {};

TEST_P(EditorBuildingBlocksScreenshot, SampleForm) {
    // The scheme belongs to an application-wide instance, so it is set before the widgets are
    // created.
    kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    QWidget form;
    form.setAutoFillBackground(true);
    form.setFixedWidth(480);
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(new EditorHeader(QStringLiteral("New Event"), nullptr));
    auto* rows = new EditorSection;
    auto* toggle = new QCheckBox;
    rows->addRow(new EditorRow(QStringLiteral("All day"), QStringLiteral("sun.max"), toggle));
    rows->addRow(new EditorDivider);
    rows->addRow(new EditorRow(QStringLiteral("Time Zone"), QStringLiteral("globe"),
                               new QPushButton(QStringLiteral("São Paulo"))));
    column->addWidget(rows);
    auto* fields = new EditorSection;
    auto* location = new EditorTextFieldRow(QStringLiteral("Location"), QStringLiteral("link"));
    location->setText(QStringLiteral("Av. Paulista, 1000"));
    fields->addRow(location);
    fields->addRow(new EditorDivider);
    fields->addRow(new EditorNotesRow(QStringLiteral("Notes")));
    column->addWidget(fields);
    column->addWidget(new EditorFooter([] {}));
    test::saveScreenshot(&form, test::kitTestOutputDirectory(),
                         QStringLiteral("building-blocks-") + QLatin1String(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Appearances, EditorBuildingBlocksScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app
