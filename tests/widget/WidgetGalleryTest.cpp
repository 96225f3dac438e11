// The gallery opens at once, whatever it takes to read the agenda for its previews.
#include "widget/WidgetGallery.h"
#include "widget/WidgetSurface.h"

#include "tests/support/AsyncTestSupport.h"
#include "tests/widget/WidgetTestSupport.h"

#include <QApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

using orvo::core::AgendaSnapshot;
using orvo::platform::Date;
using orvo::test::utc;
using namespace orvo::widget;

namespace {

constexpr double noon = 1528588800 + 12 * 3600;

// A calendar store that is slow to read and notes the threads it was read on.
struct SlowStore {
    std::atomic<int> reads = 0;
    std::atomic<int> readsOnTheInterfaceThread = 0;

    WidgetSnapshotSource source() {
        return WidgetSnapshotSource(std::nullopt, [this](Date, const std::optional<AgendaSnapshot>&,
                                                         const orvo::platform::Calendar&) {
            ++reads;
            if (QThread::currentThread() == qApp->thread())
                ++readsOnTheInterfaceThread;
            QThread::msleep(50);
            return std::optional<AgendaSnapshot>{};
        });
    }
};

std::unique_ptr<WidgetGallery> gallery(const WidgetSnapshotSource& source) {
    return std::make_unique<WidgetGallery>(
        source, utc(noon), orvo::test::calendarIn("UTC"),
        WidgetColors::forScheme(orvo::kit::OrvoColorScheme::light), false);
}

// Read by the real worker: the previews stand blank at their sizes, then show what was read
// (here the sample, the store having nothing).
TEST(WidgetGallery, ReadsTheStoreOffTheInterfaceThreadAndThenShowsThePreviews) {
    SlowStore store;
    const auto shown = gallery(store.source());
    const auto previews = shown->findChildren<WidgetSurface*>();
    ASSERT_EQ(previews.size(), 6);
    for (const WidgetSurface* preview : previews) {
        EXPECT_TRUE(preview->drawing().texts().isEmpty());
        EXPECT_FALSE(preview->size().isEmpty());
    }
    bool previewsShown = false;
    QObject::connect(shown.get(), &WidgetGallery::previewsShown, [&] { previewsShown = true; });
    ASSERT_TRUE(orvo::test::processEventsUntil([&] { return previewsShown; }));
    EXPECT_GT(store.reads, 0);
    EXPECT_EQ(store.readsOnTheInterfaceThread, 0);
    for (const WidgetSurface* preview : previews)
        EXPECT_FALSE(preview->drawing().texts().isEmpty());
}

// A gallery closed while the store is read: the answer finds no gallery and is dropped.
TEST(WidgetGallery, ClosedBeforeThePreviewsArrive) {
    SlowStore store;
    gallery(store.source()).reset();
    QThreadPool::globalInstance()->waitForDone();
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    EXPECT_GT(store.reads, 0);
}

} // namespace
