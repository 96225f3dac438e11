/*
 * Feeds hand-made Qt events to plain widgets and records what the bindings emit. Events go out
 * with sendEvent, which delivers before it returns, so results can be checked on the next line
 * without an event loop. The streams differ on purpose in their first value and in repeats: hover
 * has no first value and passes repeats on, while focus starts with the current state and drops
 * them. The remaining tests cover layouts, as a source of visibility and as a target for widgets,
 * and rendering to an image.
 */
#include "Tivani/Controls/ViewBindings.h"

#include "platform/rx/DisposeBag.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace ViewBindings = orvo::app::ViewBindings;
using orvo::kit::OrvoColorScheme;
using orvo::platform::rx::Disposable;
using orvo::platform::rx::Unit;

namespace {

// The last button argument is the set still held down: on a release the button has already gone
// up, so it is empty. The global position is derived from the widget so that both coordinates
// agree.
void mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

TEST(ViewBindings, AClickIsAPressAndAReleaseInsideWithTheLeftButton) {
    QWidget widget;
    widget.resize(100, 40);
    int clicks = 0;
    Disposable subscription = ViewBindings::click(&widget).subscribe([&](Unit) { ++clicks; });

    struct Case {
        const char* what;
        QPoint release;
        Qt::MouseButton button;
        int clicksAfter;
    };
    // One subscription runs through all rows, so the last column is a running total and the order
    // of the rows matters. The widget is 100 wide, which puts a release at x = 150 outside.
    const Case cases[] = {
        {"inside", {50, 20}, Qt::LeftButton, 1},
        {"released outside", {150, 20}, Qt::LeftButton, 1},
        {"the right button", {50, 20}, Qt::RightButton, 1},
        {"inside again", {10, 10}, Qt::LeftButton, 2},
    };
    for (const Case& c : cases) {
        mouse(widget, QEvent::MouseButtonPress, {50, 20}, c.button);
        mouse(widget, QEvent::MouseButtonRelease, c.release, c.button);
        EXPECT_EQ(clicks, c.clicksAfter) << c.what;
    }
    subscription.dispose();
    // A full press and release is sent, since half a click would leave the count at 2 even with a
    // live subscription.
    mouse(widget, QEvent::MouseButtonPress, {50, 20});
    mouse(widget, QEvent::MouseButtonRelease, {50, 20});
    EXPECT_EQ(clicks, 2) << "after the end of the subscription";
}

TEST(ViewBindings, HoverFollowsEnterAndLeaveWithoutAFirstValue) {
    QWidget widget;
    std::vector<bool> seen;
    Disposable subscription =
        ViewBindings::isHovered(&widget).subscribe([&](bool hovered) { seen.push_back(hovered); });
    EXPECT_TRUE(seen.empty());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &enter);
    QApplication::sendEvent(&widget, &leave);
    // The second leave repeats false and is still passed on, as the expected list shows.
    QApplication::sendEvent(&widget, &leave);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

TEST(ViewBindings, FocusStartsWithTheCurrentStateAndDropsRepeats) {
    QWidget widget;
    std::vector<bool> seen;
    Disposable subscription =
        ViewBindings::hasFocus(&widget).subscribe([&](bool focused) { seen.push_back(focused); });
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    // False is emitted on subscription, so this focus-out repeats it and is dropped, as is the
    // second focus-in. Four events and the first value leave false, true, false.
    QApplication::sendEvent(&widget, &out);
    QApplication::sendEvent(&widget, &in);
    QApplication::sendEvent(&widget, &in);
    QApplication::sendEvent(&widget, &out);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(ViewBindings, ContentIsHiddenWhenEveryArrangedWidgetIs) {
    QWidget emptyStack;
    auto* emptyLayout = new QHBoxLayout(&emptyStack);
    std::vector<bool> emptySeen;
    bool completed = false;
    // With no widgets in the layout there is nothing whose visibility could change, so the stream
    // gives true once and completes.
    Disposable emptySubscription = ViewBindings::isContentHidden(emptyLayout)
                                       .subscribe([&](bool hidden) { emptySeen.push_back(hidden); },
                                                  {}, [&] { completed = true; });
    EXPECT_EQ(emptySeen, std::vector<bool>{true});
    EXPECT_TRUE(completed);

    QWidget stack;
    auto* layout = new QHBoxLayout(&stack);
    auto* first = new QLabel(QStringLiteral("a"));
    auto* second = new QLabel(QStringLiteral("b"));
    layout->addWidget(first);
    layout->addWidget(second);
    // The stack itself is not shown, so isVisible() would be false for both labels. The expected
    // first value, false, therefore depends on whether a widget was hidden explicitly.
    second->hide();
    std::vector<bool> seen;
    Disposable subscription = ViewBindings::isContentHidden(layout).subscribe(
        [&](bool hidden) { seen.push_back(hidden); });
    // Now both labels are hidden, which gives true; showing the second one turns it back to false.
    first->hide();
    second->show();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(ViewBindings, ArrangedSubviewsReplaceTheLayoutsWidgetsInOrder) {
    QWidget stack;
    auto* layout = new QHBoxLayout(&stack);
    QLabel old(QStringLiteral("old"));
    layout->addWidget(&old);
    QLabel a(QStringLiteral("a"));
    QLabel b(QStringLiteral("b"));
    // The order given, b before a, becomes the layout's order, whatever the order of creation.
    ViewBindings::arrangedSubviews(layout).onNext({&b, &a});
    ASSERT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->itemAt(0)->widget(), &b);
    EXPECT_EQ(layout->itemAt(1)->widget(), &a);
    // A replaced widget is detached from the stack and not deleted, so its owner can still use it.
    EXPECT_EQ(old.parentWidget(), nullptr);
    // The labels are the test's own locals, so they are taken back from the stack before the end.
    b.setParent(nullptr);
    a.setParent(nullptr);
}

TEST(ViewBindings, AsImageDrawsUnderTheGivenSchemeAndPutsThePaletteBack) {
    QLabel label(QStringLiteral("Standup"));
    // A filled background makes the palette visible in the pixel near the corner, which is
    // compared between the two schemes below.
    label.setAutoFillBackground(true);
    label.resize(120, 30);
    // Kept for comparison at the end, because drawing under another scheme must leave no change on
    // the label.
    const QPalette before = label.palette();
    const QImage light = ViewBindings::asImage(&label, OrvoColorScheme::light);
    const QImage dark = ViewBindings::asImage(&label, OrvoColorScheme::dark);
    ASSERT_FALSE(light.isNull());
    EXPECT_EQ(light.size(), QSize(120, 30));
    EXPECT_NE(light.pixel(2, 2), dark.pixel(2, 2));
    EXPECT_EQ(label.palette(), before);

    // A widget without an area gives a null image rather than an empty drawing. The scheme is left
    // to the default here.
    QWidget empty;
    empty.resize(0, 0);
    EXPECT_TRUE(ViewBindings::asImage(&empty).isNull());
}

} // namespace
