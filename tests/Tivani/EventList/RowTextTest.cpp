/*
 * Lays out texts with RowText at a given width and checks the lines shown, the ellipsis and the
 * height. It also checks how overlong and empty texts are handled. The widths are measured from
 * the font, so the expectations do not depend on one particular typeface.
 */
#include "Tivani/EventList/RowText.h"

#include <QApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using orvo::app::RowText;

namespace {

// At about twenty characters a line these 88 characters need more than two lines, so a cap of two
// has something to cut.
const QString kWords = QStringLiteral(
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
const QChar kEllipsis(0x2026);

struct Case {
    const char* what;
    QString text;
    RowText::Wrap wrap;
    // Zero means no cap. With Wrap::none the text stays on one line regardless.
    int maximumLines;
    QStringList expected; // empty: only the line count and the ellipsis are checked
    int lines;
    bool elided;
};

TEST(RowText, WrapsCapsAndElidesAsAsked) {
    const Case cases[] = {
        {"a short text on one line",
         QStringLiteral("Stand-up"),
         RowText::Wrap::words,
         2,
         {QStringLiteral("Stand-up")},
         1,
         false},
        {"markup stays as typed",
         QStringLiteral("<b>draft</b>"),
         RowText::Wrap::words,
         0,
         {QStringLiteral("<b>draft</b>")},
         1,
         false},
        {"a line break starts a line",
         QStringLiteral("Room 4\nSecond floor"),
         RowText::Wrap::words,
         0,
         {QStringLiteral("Room 4"), QStringLiteral("Second floor")},
         2,
         false},
        {"one line turns a line break into a space",
         QStringLiteral("Room 4\r\nFloor 2"),
         RowText::Wrap::none,
         0,
         {QStringLiteral("Room 4 Floor 2")},
         1,
         false},
        {"no cap: every line the text needs", kWords, RowText::Wrap::words, 0, {}, 3, false},
        {"capped at two lines, the second elided", kWords, RowText::Wrap::words, 2, {}, 2, true},
        {"one line, elided", kWords, RowText::Wrap::none, 0, {}, 1, true},
    };
    QFont font;
    font.setPixelSize(12);
    // About twenty characters a line.
    const qreal width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("x")) * 20;
    for (const Case& c : cases) {
        RowText text(c.wrap, c.maximumLines);
        text.setFont(font);
        text.setText(c.text);
        const QStringList lines = text.shownLines(width);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(lines, c.expected) << c.what;
        }
        // Where words break depends on the font, so three stands for "three or more" here; the
        // other counts are exact.
        if (c.lines == 3) {
            EXPECT_GE(lines.size(), 3) << c.what;
        } else {
            EXPECT_EQ(lines.size(), c.lines) << c.what;
        }
        // The emptiness check comes first because back() must not be called on an empty list.
        EXPECT_EQ(!lines.isEmpty() && lines.back().endsWith(kEllipsis), c.elided) << c.what;
        EXPECT_GT(text.height(width), 0) << c.what;
    }
}

TEST(RowText, OutsideTextIsCutNearTwoThousandUnitsWithoutSplittingACharacter) {
    RowText text;
    text.setText(QString(3000, u'a'));
    EXPECT_EQ(text.text().size(), RowText::maximumLength);

    // A character outside the basic plane straddling the cut goes as a whole.
    QString straddling(RowText::maximumLength - 1, u'a');
    straddling += QString::fromUcs4(U"\U0001F600");
    text.setText(straddling);
    EXPECT_EQ(text.text().size(), RowText::maximumLength - 1);
}

TEST(RowText, AnEmptyTextTakesNoRoom) {
    RowText text;
    EXPECT_EQ(text.height(200), 0);
    EXPECT_TRUE(text.shownLines(200).isEmpty());
    // setText reports whether the text changed, and empty replacing empty does not.
    EXPECT_FALSE(text.setText({})) << "nothing changed";
}

} // namespace
