/*
 * Checks where a popover lands beside its anchor button and how it ends. The tests lay out the
 * anchor with settleLayout before showBesideAnchor, because the expected place is computed from
 * the anchor's global geometry. The first test varies the room to the anchor's right, and the
 * second closes the popover and lets its deferred deletion run.
 */
#include "Tivani/EditorSections/AnchoredPopover.h"

#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

// One row for the placement test: the room left beside the anchor and the arrow side this should
// lead to.
struct PlacementCase {
    const char* what;
    int anchorRightFromScreenEdge; // how far the anchor's window ends before the screen's right
    AnchoredPopover::ArrowSide side;
};

TEST(AnchoredPopover, HangsOnTheAnchorsTrailingSideUnlessTheScreenHasNoRoomThere) {
    const PlacementCase cases[] = {
        {"room on the trailing side", 500, AnchoredPopover::ArrowSide::leading},
        {"the anchor at the screen's edge", 0, AnchoredPopover::ArrowSide::trailing},
    };
    for (const PlacementCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Frameless, so that the window's place is its content's place.
        QWidget window(nullptr, Qt::FramelessWindowHint);
        auto* anchor = new QPushButton(QStringLiteral("Anchor"), &window);
        window.resize(anchor->sizeHint());
        const QRect screen = window.screen()->availableGeometry();
        // An offset of 500 leaves room for the 300 wide content on the right, while an offset of 0
        // leaves next to none and sends the popover to the left.
        window.move(screen.right() - row.anchorRightFromScreenEdge - window.width(), 100);
        test::settleLayout(&window);

        auto* content = new QLabel(QStringLiteral("A popover with some room"));
        content->setFixedSize(300, 120);
        QPointer<AnchoredPopover> popover = new AnchoredPopover(content, anchor);
        popover->showBesideAnchor();
        const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        const QRect shown = popover->frameGeometry();
        EXPECT_EQ(popover->arrowSide(), row.side);
        if (row.side == AnchoredPopover::ArrowSide::leading) {
            // QRect::right() is the last column inside the rectangle, one less than left plus
            // width, which is why the other branch adds 1.
            EXPECT_EQ(shown.left(), anchorRect.right() + AnchoredPopover::gap);
        } else {
            EXPECT_EQ(shown.right() + 1, anchorRect.left() - AnchoredPopover::gap);
        }
        EXPECT_TRUE(shown.top() <= anchorRect.center().y() &&
                    anchorRect.center().y() <= shown.bottom());
        EXPECT_TRUE(screen.contains(shown));
        popover->close();
    }
}

TEST(AnchoredPopover, ClosingReportsOnceAndTheWindowGoesAway) {
    QPushButton anchor(QStringLiteral("Anchor"));
    test::settleLayout(&anchor);
    QPointer<AnchoredPopover> popover =
        new AnchoredPopover(new QLabel(QStringLiteral("Content")), &anchor);
    int closings = 0;
    QObject::connect(popover, &AnchoredPopover::closed, [&] { ++closings; });
    popover->showBesideAnchor();
    EXPECT_TRUE(popover->isVisible());
    popover->close();
    // No event loop runs here, so a pending deleteLater has to be delivered by hand before the
    // QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(popover.isNull());
}

} // namespace
} // namespace orvo::app
