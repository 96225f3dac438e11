#include "OrvoKit/Accessibility/ScrollAreaAccessible.h"

#include <QAccessible>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using orvo::kit::ScrollAreaAccessible;

namespace {

struct ScrollAreaAccessibleTest : ::testing::Test {
    static void SetUpTestSuite() { ScrollAreaAccessible::install(); }
};

// A view of our own made from Qt's scroll area, as the agenda's and the popover's are.
class CustomScrollView : public QAbstractScrollArea {};

TEST_F(ScrollAreaAccessibleTest, ScrollAreasAnswerThroughItAndOtherViewsKeepQtsInterface) {
    QScrollArea scrollArea;
    CustomScrollView custom;
    QListView list;
    QPlainTextEdit text;
    EXPECT_NE(
        dynamic_cast<ScrollAreaAccessible*>(QAccessible::queryAccessibleInterface(&scrollArea)),
        nullptr);
    EXPECT_NE(dynamic_cast<ScrollAreaAccessible*>(QAccessible::queryAccessibleInterface(&custom)),
              nullptr);
    EXPECT_EQ(dynamic_cast<ScrollAreaAccessible*>(QAccessible::queryAccessibleInterface(&list)),
              nullptr);
    EXPECT_EQ(dynamic_cast<ScrollAreaAccessible*>(QAccessible::queryAccessibleInterface(&text)),
              nullptr);
}

// A tool counts the children, the contents shrink so the scroll bar hides, then the tool asks
// for the child it counted: it gets nothing, not a read past the end of the list.
TEST_F(ScrollAreaAccessibleTest, AChildAskedForAfterTheScrollBarHidHasGoneQuietly) {
    QScrollArea area;
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setWidgetResizable(false);
    auto* contents = new QWidget;
    contents->resize(100, 2000);
    area.setWidget(contents);
    area.resize(200, 200);
    area.show();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(accessible, nullptr);
    ASSERT_TRUE(area.verticalScrollBar()->isVisible());
    ASSERT_EQ(accessible->childCount(), 2);
    QAccessibleInterface* bar = accessible->child(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(accessible->indexOfChild(bar), 1);

    contents->resize(100, 50);
    area.verticalScrollBar()->hide();
    EXPECT_EQ(accessible->childCount(), 1);
    EXPECT_EQ(accessible->child(1), nullptr);
    EXPECT_EQ(accessible->child(-1), nullptr);
    EXPECT_EQ(accessible->child(1000), nullptr);
    EXPECT_EQ(accessible->indexOfChild(bar), -1);
    EXPECT_EQ(accessible->child(0)->object(), area.viewport());
}

} // namespace
