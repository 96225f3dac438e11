// Opening the main popover must show its content within one frame (16 ms): the content is
// built once, when the controller is made, and a click only moves it into a new panel. This
// measures from the tray click to the content's first paint, offscreen.
#include "Tivani/Main/MainViewController.h"

#include "Tivani/Popover/Popover.h"

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/TestScheduler.h"
#include "platform/statusitems/StatusItem.h"
#include "tests/Tivani/Main/MainViewFakes.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

namespace {

using namespace orvo::app;
namespace rx = orvo::platform::rx;

class QuietItem final : public orvo::platform::StatusItem {
public:
    void setImage(const QImage&) override {}
    void setToolTip(const QString&) override {}
    void setVisible(bool value) override { visible_ = value; }
    bool isVisible() const override { return visible_; }

private:
    bool visible_ = false;
};

// Notes the first paint of the content after each opening.
class PaintWatch final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void BM_MainPopoverClickToFirstPaint(benchmark::State& state) {
    const auto calendar = orvo::test::gregorian("Europe/Lisbon");
    orvo::test::FakeObservableDateProvider dates(calendar,
                                                 orvo::test::wallTime(calendar, 2026, 1, 14, 10));
    orvo::test::FakeMainViewSettings settings;
    orvo::test::CountingLaunchServices launchServices;
    rx::BehaviorSubject<bool> active(true);
    rx::PublishSubject<rx::Unit> wake;
    auto scheduler = std::make_shared<rx::TestScheduler>();
    MainViewController::Services services;
    services.dateProvider = &dates;
    services.settings = &settings;
    services.launchServices = &launchServices;
    services.isAppActive = active.asObservable();
    services.didWake = wake.asObservable();
    services.screenFrame = [] { return QRect(0, 30, 1920, 1050); };
    services.makeStatusItem = [](const QString&) { return std::make_unique<QuietItem>(); };
    services.mainScheduler = scheduler;
    services.timeScheduler = scheduler;
    MainViewController controller(std::move(services), {});
    PaintWatch watch;
    controller.view()->installEventFilter(&watch);

    for (auto _ : state) {
        watch.painted = false;
        controller.toggleMainPopover(QPoint(960, 29));
        while (!watch.painted)
            QApplication::processEvents();
        state.PauseTiming();
        controller.toggleMainPopover(QPoint(960, 29));
        QApplication::processEvents();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainPopoverClickToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
