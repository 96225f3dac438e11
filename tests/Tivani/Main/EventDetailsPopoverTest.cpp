#include "Tivani/Main/EventDetailsPopover.h"

#include "Tivani/EventDetails/EventDetailsViewController.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Popover/PopoverWindow.h"

#include "tests/Tivani/EventDetails/EventDetailsFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::test::EventDetailsFixture;

namespace {

class EventDetailsPopoverTest : public ::testing::Test {
public:
    void SetUp() override {
        Popover::setEnvironment({
            .now = [] { return std::chrono::steady_clock::time_point(std::chrono::hours(1)); },
            .visibleFrameAt = [](QPointF) { return QRectF(0, 30, 1920, 1050); },
            .cursor = [] { return QPointF(-500, -500); },
            .hasCompositor = [] { return true; },
        });
    }
    void TearDown() override {
        for (const auto& popover : Popover::openPopovers())
            popover->setBehavior(Popover::Behavior::transient);
        Popover::closeAll();
        QApplication::processEvents();
        Popover::setEnvironment(Popover::systemEnvironment());
    }

    static EventDetailsViewController* shownDetails() {
        const auto open = Popover::openPopovers();
        return open.empty() ? nullptr
                            : qobject_cast<EventDetailsViewController*>(open.back()->content());
    }

    EventDetailsFixture fixture;
};

TEST_F(EventDetailsPopoverTest, OpensTheDetailsLeftOfTheRowAndDropsThemOnClose) {
    const auto model = fixture.make(EventDetailsFixture::event(
        orvo::core::EventType::event(orvo::core::EventStatus::accepted)));
    const QRectF row(1500, 200, 300, 40);
    showEventDetailsPopover(model, nullptr, row, true);
    ASSERT_TRUE(orvo::test::processEventsUntil([] { return shownDetails() != nullptr; }));
    QPointer<EventDetailsViewController> details(shownDetails());
    EXPECT_EQ(details->viewModel(), model);
    {
        const auto popover = Popover::openPopovers().back();
        EXPECT_EQ(popover->behavior(), Popover::Behavior::transient);
        ASSERT_TRUE(popover->window());
        EXPECT_LE(popover->window()->geometry().right(), row.left())
            << "beside the row, left of it";
    }

    Popover::closeAll();
    EXPECT_TRUE(orvo::test::processEventsUntil([&details] { return details.isNull(); }))
        << "the details go with their popover";
}

TEST_F(EventDetailsPopoverTest, NoModelOpensNothing) {
    showEventDetailsPopover(nullptr, nullptr, QRectF(10, 10, 1, 1), false);
    QApplication::processEvents();
    EXPECT_TRUE(Popover::openPopovers().empty());
}

} // namespace
