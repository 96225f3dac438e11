/*
 * Builds the widgets of a settings page, from row labels and sections up to pickers, toggles,
 * buttons and the page itself, and reads back what Qt reports about them. Visibility and geometry
 * only mean something once the window holding a widget has been shown, so those tests show it
 * first. The picker and toggle tests record what a signal sends, which separates a choice made by
 * the user from a value set by code.
 */
#include "OrvoKit/Settings/OrvoButtonStyle.h"
#include "OrvoKit/Settings/OrvoPicker.h"
#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Settings/OrvoSection.h"
#include "OrvoKit/Settings/OrvoSectionRows.h"
#include "OrvoKit/Settings/OrvoSettingsPage.h"
#include "OrvoKit/Settings/OrvoToggle.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace orvo::kit;

namespace {

TEST(OrvoRowLabel, AnEmptySubtitleShowsNoSecondLine) {
    struct Case {
        const char* name;
        std::optional<QString> subtitle;
        bool shown;
    } cases[] = {
        {"absent", std::nullopt, false},
        {"empty", QString(), false},
        {"present", QStringLiteral("Below"), true},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* label = new OrvoRowLabel(QStringLiteral("Title"), c.subtitle, &window);
        window.show();
        // isVisible() is true only when the parent window is shown too, so without show() above
        // even the "present" case would report false.
        EXPECT_EQ(label->subtitleLabel()->isVisible(), c.shown) << c.name;
        EXPECT_EQ(label->titleLabel()->textFormat(), Qt::PlainText);
    }
}

// A QLabel left on its automatic format would draw these strings as bold text and an image, so
// both labels have to be set to plain text explicitly.
TEST(OrvoRowLabel, OutsideTextIsNeverRichText) {
    OrvoRowLabel label(QStringLiteral("<b>bold</b>"), QStringLiteral("<img src=x>"));
    EXPECT_EQ(label.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(label.subtitleLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label.subtitleLabel()->wordWrap());
}

TEST(OrvoSection, DrawsOneCardWithALineBetweenRows) {
    struct Case {
        int rows;
        bool card;
        // Lines go between rows, so n rows need n − 1 of them: 3 rows give 2 and 1 row gives none.
        // With no rows the card itself is hidden, while header and footer stay.
        int separators;
    } cases[] = {{0, false, 0}, {1, true, 0}, {3, true, 2}};
    for (const Case& c : cases) {
        QWidget window;
        auto* section =
            new OrvoSection(QStringLiteral("Header"), QStringLiteral("Footer"), &window);
        for (int i = 0; i < c.rows; ++i)
            section->addRow(new QLabel(QStringLiteral("row")));
        window.show();
        EXPECT_EQ(section->rows()->isVisible(), c.card) << c.rows;
        EXPECT_EQ(section->rows()->separatorCount(), c.separators) << c.rows;
        EXPECT_TRUE(section->header()->isVisible());
        EXPECT_TRUE(section->footer()->isVisible());
    }
}

TEST(OrvoSection, OnlyAHeaderMakesRoomAboveTheCard) {
    QWidget window;
    auto* plain = new OrvoSection(&window);
    plain->addRow(new QLabel(QStringLiteral("row")));
    auto* titled = new OrvoSection(QStringLiteral("Links"), std::nullopt, &window);
    titled->addRow(new QLabel(QStringLiteral("row")));
    window.resize(300, 300);
    window.show();
    // y() is relative to the parent widget, so 0 means nothing, not even a margin, is left above
    // the card. It is read after show(), once the layout has placed the rows.
    EXPECT_EQ(plain->rows()->y(), 0);
    EXPECT_EQ(titled->header()->layout()->contentsMargins().top(), 8);
    // An absent footer makes no widget at all, so callers have to expect null here.
    EXPECT_EQ(titled->footer(), nullptr);
}

// Value 2 occurs twice and the earlier title wins. Value 9 matches no option and gives an empty
// text.
TEST(OrvoPicker, LabelIsTheFirstMatchingTitle) {
    const std::vector<OrvoPickerOption> options{
        {1, QStringLiteral("One")}, {2, QStringLiteral("Two")}, {2, QStringLiteral("Also two")}};
    EXPECT_EQ(OrvoPicker::label(2, options), QStringLiteral("Two"));
    EXPECT_EQ(OrvoPicker::label(9, options), QString());
}

TEST(OrvoPicker, ChoosingAnnouncesAndSettingDoesNot) {
    OrvoPicker picker(
        {{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("b"), QStringLiteral("B")}},
        QStringLiteral("a"));
    std::vector<QVariant> chosen;
    QObject::connect(&picker, &OrvoPicker::chosen,
                     [&](const QVariant& value) { chosen.push_back(value); });
    // Moves the selection off "a" without a signal, so the trigger below has a real change to make
    // and to announce.
    picker.setSelection(QStringLiteral("b"));
    EXPECT_TRUE(chosen.empty());
    picker.menu()->actions().at(0)->trigger();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), QVariant(QStringLiteral("a")));
    EXPECT_EQ(picker.selection(), QVariant(QStringLiteral("a")));
    EXPECT_TRUE(picker.menu()->actions().at(0)->isChecked());
    EXPECT_FALSE(picker.menu()->actions().at(1)->isChecked());
    EXPECT_EQ(picker.sizeHint().height(), 28);
}

TEST(OrvoToggleRow, AnnouncesOnlyTheUsersFlips) {
    OrvoToggleRow row(QStringLiteral("Show"), std::nullopt, true);
    std::vector<bool> flips;
    QObject::connect(&row, &OrvoToggleRow::toggled, [&](bool on) { flips.push_back(on); });
    // The row starts on and is switched off silently, so the click turns it on again. Had setOn()
    // announced itself, the list would be {false, true}.
    row.setOn(false);
    EXPECT_FALSE(row.isOn());
    row.toggle()->click();
    EXPECT_EQ(flips, std::vector<bool>{true});
    EXPECT_TRUE(row.isOn());
}

TEST(OrvoButtonStyle, SmallAndMiniButtonsAreNeutral) {
    EXPECT_TRUE(OrvoButtonStyle::isNeutral(OrvoControlSize::small));
    EXPECT_TRUE(OrvoButtonStyle::isNeutral(OrvoControlSize::mini));
    EXPECT_FALSE(OrvoButtonStyle::isNeutral(OrvoControlSize::regular));
    EXPECT_FALSE(OrvoButtonStyle::isNeutral(OrvoControlSize::large));
    // With the first argument false the result is 0.4 whatever the second one is; the second
    // matters only when the first is true.
    EXPECT_EQ(OrvoButtonStyle::opacity(false, false), 0.4);
    EXPECT_EQ(OrvoButtonStyle::opacity(false, true), 0.4);
    EXPECT_EQ(OrvoButtonStyle::opacity(true, true), 0.75);
    EXPECT_EQ(OrvoButtonStyle::opacity(true, false), 1.0);
}

TEST(OrvoButtonStyle, PageStylesItsButtonsButNotPlainOnes) {
    OrvoSettingsPage page;
    auto* block = new QWidget;
    // Both buttons carry the same text, so its width cancels out and only the padding differs: 2 ×
    // (14 − 10) = 8 across and 2 × (6 − 4) = 4 down.
    auto* regular = new QPushButton(QStringLiteral("Check for Updates"), block);
    auto* small = new QPushButton(QStringLiteral("Check for Updates"), block);
    OrvoButtonStyle::setControlSize(small, OrvoControlSize::small);
    auto* plain = new QPushButton(QStringLiteral("Plain"), block);
    // The small and plain marks are set before addBlock(), so they are in place when the page
    // takes the block in.
    OrvoButtonStyle::setPlain(plain);
    page.addBlock(block);
    EXPECT_TRUE(OrvoButtonStyle::isStyled(regular));
    EXPECT_TRUE(OrvoButtonStyle::isStyled(small));
    EXPECT_FALSE(OrvoButtonStyle::isStyled(plain));
    // Regular buttons are padded 14 × 6, small ones 10 × 4.
    EXPECT_EQ(regular->sizeHint().width() - small->sizeHint().width(), 8);
    EXPECT_EQ(regular->sizeHint().height() - small->sizeHint().height(), 4);
}

TEST(OrvoSettingsPage, ColumnStaysAtMostTheMaximumWidthAndCentred) {
    OrvoSettingsPage page;
    auto* block = new QLabel(QStringLiteral("block"));
    page.addBlock(block);
    page.resize(1000, 400);
    page.show();
    const QRect column = page.column()->geometry();
    EXPECT_EQ(column.width(), 640);
    // The viewport is the area the column is centred in. Whole-pixel rounding can shift a centre
    // by one, hence the tolerance.
    EXPECT_NEAR(column.center().x(), page.viewport()->width() / 2, 1);
    page.resize(500, 400);
    // Delivers any layout request still queued after the resize, so the width read next is the new
    // one. At 500 the column is below its 640 limit and follows the page, less 32.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(page.column()->width(), 500 - 32);
}

} // namespace
