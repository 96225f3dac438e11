/*
 * Pins down how highlights colour a one-line title field without changing its text. Each highlight
 * is a start and a length in UTF-16 units, clipped to the text before it becomes a format in the
 * text layout. The formats are read back from that layout, while text and caret are read from the
 * field, to show that the two stay apart. Line breaks, whether set or pasted, have to end up as
 * spaces, because the rest relies on a single text block.
 */
#include "Tivani/Controls/HighlightedTextField.h"
#include "Tivani/Controls/HighlightedTextInput.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <climits>

using orvo::app::clippedRange;
using orvo::app::EventTitleHighlight;
using orvo::app::HighlightedTextField;
using orvo::app::HighlightedTextInput;

namespace {

const QColor blue(10, 132, 255);
const QColor orange(255, 149, 0);

TEST(ClippedRange, KeepsOnlyWhatLiesInsideTheText) {
    struct Case {
        const char* what;
        EventTitleHighlight highlight;
        int textLength;
        std::optional<std::pair<int, int>> expected;
    };
    // A range ends before start + length. From 8 with length 5 it would end at 13, so it is cut at
    // 10 and 2 units remain; from -2 with length 4 it covers -2 to 1, so 0 and 1 remain. In the
    // last case start + length does not fit an int, so the end can't be found by a plain sum.
    const Case cases[] = {
        {"inside", {2, 3, blue}, 10, std::pair(2, 3)},
        {"past the end is cut at the end", {8, 5, blue}, 10, std::pair(8, 2)},
        {"starting past the end is dropped", {12, 3, blue}, 10, std::nullopt},
        {"starting at the end is dropped", {10, 3, blue}, 10, std::nullopt},
        {"empty is dropped", {3, 0, blue}, 10, std::nullopt},
        {"negative start is cut at 0", {-2, 4, blue}, 10, std::pair(0, 2)},
        {"a length that would overflow", {5, INT_MAX, blue}, 10, std::pair(5, 5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clippedRange(c.highlight, c.textLength), c.expected) << c.what;
}

// The formats the highlighter laid over the one line of the field.
QList<QTextLayout::FormatRange> formats(const HighlightedTextField& field) {
    // The layout's additional formats are separate from the document's own character formats, so
    // they can change without an edit to the text.
    return field.document()->firstBlock().layout()->formats();
}

TEST(HighlightedTextField, ColoursThePhrasesInSemiboldAndLeavesTheCaret) {
    HighlightedTextField field;
    // "Lunch 🍕 tomorrow at 1pm": the emoji takes two UTF-16 units, so "tomorrow" starts at 9.
    field.setText(QStringLiteral("Lunch \U0001F355 tomorrow at 1pm"));
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(3);
    field.setTextCursor(cursor);

    // The text is 24 units long, so the last range, asking for 40 units from 22, is cut to 2. It
    // also overlaps the orange one, which starts at 21, and three ranges still have to come out.
    field.setHighlights({{9, 8, blue}, {21, 3, orange}, {22, 40, blue}});
    const auto ranges = formats(field);
    ASSERT_EQ(ranges.size(), 3);
    EXPECT_EQ(ranges[0].start, 9);
    EXPECT_EQ(ranges[0].length, 8);
    EXPECT_EQ(ranges[0].format.foreground().color(), blue);
    EXPECT_EQ(ranges[0].format.fontWeight(), QFont::DemiBold);
    EXPECT_EQ(ranges[2].start, 22);
    EXPECT_EQ(ranges[2].length, 2);
    EXPECT_EQ(field.textCursor().position(), 3);
    EXPECT_EQ(field.text(), QStringLiteral("Lunch \U0001F355 tomorrow at 1pm"));
}

TEST(HighlightedTextField, AnEmptyListLeavesThePlainTitle) {
    HighlightedTextField field;
    field.setText(QStringLiteral("Standup"));
    field.setHighlights({{0, 3, blue}});
    // A new list replaces the earlier one instead of adding to it, so an empty list clears the
    // colours.
    field.setHighlights({});
    EXPECT_TRUE(formats(field).isEmpty());
}

TEST(HighlightedTextField, StaysOneLineOfPlainText) {
    HighlightedTextField field;
    field.setText(QStringLiteral("a\nb"));
    EXPECT_EQ(field.text(), QStringLiteral("a b"));

    // The offscreen platform's clipboard lives in this process only.
    auto* pasted = new QMimeData;
    // Both forms are offered so that the field has to choose the plain one. Tags inside the plain
    // text stay as typed characters, and the \r\n pair becomes one space, not two.
    pasted->setHtml(QStringLiteral("<b>Review</b>"));
    pasted->setText(QStringLiteral("Review\r\nbudget <b>now</b>"));
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(pasted);
    // The caret goes to the end so that the pasted text follows "a b" directly.
    field.moveCursor(QTextCursor::End);
    field.paste();
    EXPECT_EQ(field.text(), QStringLiteral("a bReview budget <b>now</b>"));
    EXPECT_EQ(field.document()->blockCount(), 1);
}

TEST(HighlightedTextInput, HasAnInsetBorderOnlyWhenAsked) {
    HighlightedTextInput bordered(QStringLiteral("Title"), 13, true);
    HighlightedTextInput bare(QStringLiteral("Title"), 13, false);
    EXPECT_TRUE(bordered.showsBorder());
    EXPECT_FALSE(bare.showsBorder());
    // Being a child of the input, the field is destroyed along with it.
    EXPECT_EQ(bare.field()->parentWidget(), &bare);
}

} // namespace
