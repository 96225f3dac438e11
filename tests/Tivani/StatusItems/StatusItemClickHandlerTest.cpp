/*
 * Feeds the click handler from two fake items whose clicks the test emits itself, and records what
 * arrives on the handler's left and right streams. Both subscriptions are made before the first
 * item is added, so the streams belong to the handler and carry on when its item is replaced.
 */
#include "Tivani/StatusItems/StatusItemClickHandler.h"

#include "platform/rx/Disposable.h"
#include "platform/statusitems/StatusItem.h"

#include <gtest/gtest.h>

#include <vector>

using orvo::app::StatusItemClickHandler;
using orvo::platform::StatusItem;
using orvo::platform::rx::Disposable;

namespace {

// An item whose clicks the test makes.
class FakeStatusItem : public StatusItem {
public:
    void setImage(const QImage&) override {}
    void setToolTip(const QString&) override {}
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }

    void clickLeft(QPoint at) { Q_EMIT leftClick(at); }
    void clickRight(QPoint at) { Q_EMIT rightClick(at); }

private:
    bool visible_ = false;
};

TEST(StatusItemClickHandler, PassesEachClickWithItsPointAndFollowsOnlyTheLastItem) {
    FakeStatusItem first;
    FakeStatusItem second;
    StatusItemClickHandler handler;
    std::vector<QPoint> left;
    std::vector<QPoint> right;
    Disposable leftSubscription =
        handler.leftClick().subscribe([&](QPoint p) { left.push_back(p); });
    Disposable rightSubscription =
        handler.rightClick().subscribe([&](QPoint p) { right.push_back(p); });

    handler.add(first);
    first.clickLeft({1800, 12});
    first.clickRight({1810, 14});
    handler.add(second);
    // The first item still exists and emits, but the handler now follows the second, so {1, 1}
    // must be missing from `left`.
    first.clickLeft({1, 1});
    second.clickLeft({900, 10});

    EXPECT_EQ(left, (std::vector<QPoint>{{1800, 12}, {900, 10}}));
    EXPECT_EQ(right, (std::vector<QPoint>{{1810, 14}}));
}

} // namespace
