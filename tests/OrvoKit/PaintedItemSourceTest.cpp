/*
 * Checks how things a widget merely paints become visible to screen readers. A view lists its
 * painted items with a role, texts, a rectangle and perhaps a press, and the source turns them
 * into accessible children placed ahead of the real child widgets. The items are requested lazily
 * and kept until itemsChanged() is called, while the scroll origin is read afresh on a query. The
 * tests therefore count how often items are made, and follow interfaces and presses across a
 * change, including a change made from within a press.
 */
#include "OrvoKit/Accessibility/PaintedItemSource.h"

#include "tests/OrvoKit/AccessibleTree.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using orvo::kit::PaintedItem;
using orvo::kit::PaintedItemSource;
using orvo::test::AccessibleText;
using orvo::test::pressAccessible;

namespace {

// Builds an item in one expression. Leaving out press gives an empty function, which stands for an
// item that cannot be pressed.
PaintedItem item(QRect rect, QAccessible::Role role, const char* name, const char* description,
                 std::function<void()> press = {}) {
    PaintedItem made;
    made.rect = rect;
    made.role = role;
    made.name = QString::fromUtf8(name);
    made.description = QString::fromUtf8(description);
    made.press = std::move(press);
    return made;
}

// A view that paints what the test gives it, with one real button beside its items.
class TestView final : public QWidget, public PaintedItemSource {
public:
    // QWidget comes first in the base list, so it is already constructed when the source receives
    // this. The button is a child of the view, which deletes it.
    TestView() : PaintedItemSource(this), button(new QPushButton(QStringLiteral("Real"), this)) {
        resize(200, 100);
        button->setGeometry(150, 70, 40, 20);
    }

    std::vector<PaintedItem> paintedItems() override {
        // Counts the requests, so a test can tell a kept list from one made again.
        ++made;
        return items;
    }
    std::optional<PaintedItem> hostItem() override { return host; }
    // The offset is added to the item rectangles, so moving it scrolls the items without touching
    // the list.
    QPoint itemOrigin() const override { return origin; }
    void setItems(std::vector<PaintedItem> shown) {
        // The new list is stored before the change is announced, so whoever asks in response
        // already gets the new items. Tests that write to items directly skip the announcement and
        // do so before the first query.
        items = std::move(shown);
        itemsChanged();
    }

    std::vector<PaintedItem> items;
    std::optional<PaintedItem> host;
    QPoint origin;
    int made = 0;
    QPushButton* button;
};

// A source for a host made by someone else.
class OuterSource final : public PaintedItemSource {
public:
    // Leaves hostItem and itemOrigin to the base class, so this also exercises the defaults.
    explicit OuterSource(QWidget* host) : PaintedItemSource(host) {}
    std::vector<PaintedItem> paintedItems() override {
        return {item({0, 0, 10, 10}, QAccessible::Button, "Inside", "")};
    }
};

// Gathers what a reader would hear into one value that can be compared as a whole.
AccessibleText textOf(QAccessibleInterface* node) {
    return {node->role(), node->text(QAccessible::Name), node->text(QAccessible::Description)};
}

} // namespace

TEST(PaintedItemSource, ReadersSeeEachItemWithItsRoleTextsAndPlaceAheadOfChildWidgets) {
    TestView view;
    view.items = {item({10, 10, 20, 20}, QAccessible::Button, "Standup", "9:00 AM"),
                  item({40, 10, 30, 20}, QAccessible::Heading, "Today", ""),
                  item({10, 150, 20, 20}, QAccessible::Button, "Far", "below the view")};
    view.show();
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(host, nullptr);
    // Three painted items and the real button. The item lying below the view counts too: it is
    // reported as offscreen, not left out.
    ASSERT_EQ(host->childCount(), 4);
    const std::vector<AccessibleText> expected = {
        {QAccessible::Button, QStringLiteral("Standup"), QStringLiteral("9:00 AM")},
        {QAccessible::Heading, QStringLiteral("Today"), QString()},
        {QAccessible::Button, QStringLiteral("Far"), QStringLiteral("below the view")},
        {QAccessible::Button, QStringLiteral("Real"), QString()},
    };
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* child = host->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(textOf(child), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(host->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), host);
        // Asking twice must give the same pointer, since readers compare and keep interfaces.
        EXPECT_EQ(child, host->child(i)) << "one interface per item";
    }
    // An item's rectangle is in the view's coordinates, while accessibility works in screen
    // coordinates.
    EXPECT_EQ(host->child(0)->rect(), QRect(view.mapToGlobal(QPoint(10, 10)), QSize(20, 20)));
    EXPECT_FALSE(host->child(0)->state().offscreen);
    EXPECT_TRUE(host->child(2)->state().offscreen) << "outside the view";

    // A scroll moves the items without making them anew.
    view.origin = QPoint(0, -140);
    // The third item sits at y = 150, and 150 - 140 = 10 brings it into the view, which is 100
    // high. The first moves to 10 - 140 = -130 and leaves it.
    EXPECT_EQ(host->child(2)->rect(), QRect(view.mapToGlobal(QPoint(10, 10)), QSize(20, 20)));
    EXPECT_FALSE(host->child(2)->state().offscreen);
    EXPECT_TRUE(host->child(0)->state().offscreen);
    // The origin was changed without itemsChanged(), so the list made at the first query still
    // serves.
    EXPECT_EQ(view.made, 1);

    view.hide();
    EXPECT_TRUE(host->child(2)->state().invisible);
}

TEST(PaintedItemSource, ItemsAreMadeWhenAskedForAndAnewAfterAChange) {
    TestView view;
    view.setItems({item({0, 0, 10, 10}, QAccessible::Button, "Old", "")});
    view.show();
    // Delivers what setItems and show left in the queue, so the zero below also covers work done
    // later by the event loop.
    QApplication::processEvents();
    EXPECT_EQ(view.made, 0) << "nobody asked";
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&view);
    QAccessibleInterface* old = host->child(0);
    // The results are thrown away; these calls stand for repeated questions from a reader, which
    // must share a single request.
    old->text(QAccessible::Name);
    host->childCount();
    EXPECT_EQ(view.made, 1);

    view.setItems({item({0, 0, 10, 10}, QAccessible::Button, "New", ""),
                   item({20, 0, 10, 10}, QAccessible::Button, "Second", "")});
    EXPECT_EQ(view.made, 1) << "made again only when asked";
    // This is the first question after the change, so it is what makes the second request happen.
    ASSERT_EQ(host->childCount(), 3);
    EXPECT_EQ(view.made, 2);
    EXPECT_EQ(host->child(0)->text(QAccessible::Name), QStringLiteral("New"));
    EXPECT_EQ(host->child(1)->text(QAccessible::Name), QStringLiteral("Second"));
}

TEST(PaintedItemSource, AnItemHeldAcrossAChangeIsInvalidAndPressesNothing) {
    TestView view;
    int presses = 0;
    view.setItems({item({0, 0, 10, 10}, QAccessible::Button, "Old", "", [&] { ++presses; })});
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&view);
    QAccessibleInterface* held = host->child(0);
    EXPECT_TRUE(held->isValid());
    // The id is taken while the interface still exists. Once the new items are made the pointer
    // may no longer be used, and the id is the way left to ask about it.
    const QAccessible::Id id = QAccessible::uniqueId(held);
    // Adds 10 where the old item adds 1, so a press that reached the wrong item would show which
    // one it was. The expected 0 rules out both.
    view.setItems({item({0, 0, 10, 10}, QAccessible::Button, "New", "", [&] { presses += 10; })});
    EXPECT_FALSE(held->isValid());
    EXPECT_TRUE(held->state().invalid);
    // The held interface is still alive here because the new items have not been asked for yet.
    // Pressing it must neither run the old action nor fall through to the new item in its place.
    held->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 0);
    // Asking for the children makes the new items, and with that the old interface is dropped.
    host->childCount();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "dropped once the items were made";
}

TEST(PaintedItemSource, PressDoesWhatTheItemSaysAndAnItemWithoutPressHasNone) {
    TestView view;
    std::vector<QString> pressed;
    view.setItems({item({0, 0, 10, 10}, QAccessible::Button, "A", "",
                        [&] { pressed.push_back(QStringLiteral("A")); }),
                   item({0, 20, 10, 10}, QAccessible::Heading, "Title", "")});
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&view);
    EXPECT_TRUE(pressAccessible(host->child(0)));
    EXPECT_EQ(pressed, std::vector<QString>{QStringLiteral("A")});
    // The action interface exists even without a press; it merely offers no action names, so a
    // reader finds nothing to trigger.
    EXPECT_TRUE(host->child(1)->actionInterface()->actionNames().isEmpty());
    EXPECT_FALSE(pressAccessible(host->child(1)));
}

TEST(PaintedItemSource, ThePointFindsTheTopmostShownItemOrTheChildWidget) {
    TestView view;
    // Chip lies inside Day and comes later in the list. The point (15, 15) is in both, and the
    // later one wins, as it is painted on top.
    view.setItems({item({0, 0, 100, 50}, QAccessible::Cell, "Day", ""),
                   item({10, 10, 20, 10}, QAccessible::Button, "Chip", ""),
                   item({10, 120, 20, 10}, QAccessible::Button, "Hidden", "")});
    view.show();
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&view);
    const auto nameAt = [&](QPoint local) {
        const QPoint global = view.mapToGlobal(local);
        // No hit gives a null pointer, which the lambda reports as "none".
        QAccessibleInterface* found = host->childAt(global.x(), global.y());
        return found ? found->text(QAccessible::Name) : QStringLiteral("none");
    };
    EXPECT_EQ(nameAt({15, 15}), QStringLiteral("Chip"));
    EXPECT_EQ(nameAt({60, 30}), QStringLiteral("Day"));
    EXPECT_EQ(nameAt({160, 80}), QStringLiteral("Real"));
    // Moves Hidden from y = 120 to 20, so (15, 25) finds it. Day now spans -100 to -50, so (15,
    // 5), which lay in it before, finds nothing.
    view.origin = QPoint(0, -100);
    EXPECT_EQ(nameAt({15, 5}), QStringLiteral("none")) << "scrolled out";
    EXPECT_EQ(nameAt({15, 25}), QStringLiteral("Hidden"));
}

TEST(PaintedItemSource, AHostItemReadsAsTheWidgetItselfWithItsPress) {
    TestView view;
    int presses = 0;
    // The rectangle stays empty because this item describes the widget itself. Its role, texts,
    // state and press replace the widget's own.
    PaintedItem self =
        item({}, QAccessible::Button, "Wednesday, March 11, 2026", "2 events", [&] { ++presses; });
    self.state.selectable = true;
    self.state.selected = true;
    view.host = self;
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&view);
    EXPECT_EQ(textOf(host),
              (AccessibleText{QAccessible::Button, QStringLiteral("Wednesday, March 11, 2026"),
                              QStringLiteral("2 events")}));
    EXPECT_TRUE(host->state().selected);
    EXPECT_TRUE(pressAccessible(host));
    EXPECT_EQ(presses, 1);
    // The host item is not listed among the children, so what remains is the button.
    ASSERT_EQ(host->childCount(), 1) << "its child widget stays";
    EXPECT_EQ(host->child(0)->text(QAccessible::Name), QStringLiteral("Real"));
}

TEST(PaintedItemSource, APressThatChangesTheItemsLeavesTheReaderASoundTree) {
    TestView view;
    // Fetched before the items are set, because the press below captures it to walk the tree.
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(&view);
    std::vector<QString> heard;
    view.setItems({item({0, 0, 10, 10}, QAccessible::Button, "Today", "", [&] {
        // A press that moves the view elsewhere; a reader told of it walks the new items at
        // once, while the pressed item's interface is still on the stack.
        view.setItems({item({0, 0, 10, 10}, QAccessible::Button, "Tomorrow", "")});
        // childCount() has the new items made while the old item's press is still running.
        // setItems has already replaced the view's copy of that function, so the source must keep
        // what it is calling alive until the call returns.
        for (int i = 0; i < host->childCount(); ++i)
            heard.push_back(host->child(i)->text(QAccessible::Name));
    })});
    EXPECT_TRUE(pressAccessible(host->child(0)));
    // The walk within the press must see the new item and the button, with nothing left over from
    // the old list.
    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("Tomorrow"), QStringLiteral("Real")}));
    EXPECT_EQ(host->child(0)->text(QAccessible::Name), QStringLiteral("Tomorrow"));
}

TEST(PaintedItemSource, AHostDescribedBeforeItsSourceCameIsReadWithItsItems) {
    QWidget host;
    host.resize(50, 50);
    // Described as a plain widget while nothing painted on it yet.
    ASSERT_EQ(QAccessible::queryAccessibleInterface(&host)->childCount(), 0);
    OuterSource source(&host);
    // Qt keeps an interface once it has been made for an object. The plain one from the earlier
    // query therefore has to be replaced when the source arrives, and it is fetched anew here
    // instead of being held from before.
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&host);
    ASSERT_EQ(described->childCount(), 1);
    EXPECT_EQ(described->child(0)->text(QAccessible::Name), QStringLiteral("Inside"));
}
