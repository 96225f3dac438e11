// Opening the popover must take less than one frame (16 ms): its content is built once and
// only moved into a new panel for each showing.
#include "Tivani/Popover/Popover.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using orvo::app::Popover;

QWidget* sampleContent() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    for (int row = 0; row < 40; ++row)
        layout->addWidget(new QLabel(QStringLiteral("9:%1 Meeting number %2").arg(row).arg(row)));
    return content;
}

void BM_PopoverShowAndCloseWithReusedContent(benchmark::State& state) {
    std::unique_ptr<QWidget> content(sampleContent());
    for (auto _ : state) {
        auto popover = Popover::make();
        popover->setContent(content.get());
        popover->show({960, 29});
        QApplication::processEvents();
        Popover::closeAll();
        state.PauseTiming();
        popover.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PopoverShowAndCloseWithReusedContent)->Unit(benchmark::kMillisecond);

} // namespace
