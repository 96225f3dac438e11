/*
 * Turns the latest summary and the on/off flag into a row of blocks, and wraps that row by hand
 * because the strip has no layout of its own. Each new state discards the old blocks and builds
 * new ones in draw. The lines method alone decides which blocks share a line, and both
 * heightForWidth and placeBlocks rely on it, so the height asked for matches the placement.
 */
#include "Tivani/EventList/EventListSummaryView.h"

#include "Tivani/Controls/Label.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "Tivani/Strings/Strings.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <tuple>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

// Between the blocks of a line, and between lines.
constexpr int blockSpacing = 4;
constexpr int sideMargin = 1;

// A 2-point bar of one calendar colour, resolved in the palette it is painted with.
class ColorBar : public QWidget {
public:
    ColorBar(const core::CalendarColor& color, QWidget* parent) : QWidget(parent), color_(color) {
        setFixedWidth(2);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Resolved at each paint and not stored, so the bar follows a palette change.
        painter.setBrush(GridColor::of(color_).resolved(palette()));
        painter.drawRoundedRect(rect(), 1, 1);
    }

private:
    core::CalendarColor color_;
};

} // namespace

EventListSummaryView::EventListSummaryView(const rx::Observable<EventListSummary>& summary,
                                           const rx::Observable<bool>& showSummary,
                                           const rx::Observable<double>& scaling, QWidget* parent)
    : QWidget(parent), scaling_(scaling) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapping makes the strip taller as it gets narrower, so its height depends on the width it
    // is given.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    disposeBag_.insert((rx::combineLatest(summary, showSummary) | rx::observeOnMainNow())
                           .subscribe([this](const std::tuple<EventListSummary, bool>& state) {
                               draw(std::get<0>(state), std::get<1>(state));
                           }));
}

void EventListSummaryView::draw(const EventListSummary& summary, bool show) {
    // Deletion waits for the event loop, so old blocks remain children for a while: hiding them
    // takes them off the strip at once, and clearing the list keeps them out of measuring.
    for (QWidget* block : blocks_) {
        block->hide();
        block->deleteLater();
    }
    blocks_.clear();
    const std::pair<const EventListSummaryItem*, QString> parts[] = {
        {&summary.overdue, Strings::Reminder::Status::overdue()},
        {&summary.allday, Strings::Event::allDay()},
        {&summary.today, Strings::EventList::Summary::agenda()},
    };
    int shown = 0;
    for (const auto& [part, title] : parts)
        shown += part->count > 0 ? 1 : 0;
    // The parts are counted before any block is built because the spacing depends on the total:
    // counts of 2, 0 and 5 show two blocks with spacing 6, while three blocks use 4.
    const int spacing = shown < 3 ? 6 : 4;
    for (const auto& [part, title] : parts) {
        if (part->count <= 0)
            continue;
        auto* block = new QWidget(this);
        auto* blockLayout = new QHBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(spacing);
        auto* bars = new QHBoxLayout;
        bars->setSpacing(2);
        for (const auto& color : part->colors)
            bars->addWidget(new ColorBar(color, block));
        blockLayout->addLayout(bars);
        QFont font;
        font.setPointSizeF(10);
        // One line: a wrapped label gives up its width to its neighbours and then puts the
        // count, or half the title, under the rest.
        auto* label = new Label(title + QStringLiteral(": ") + QString::number(part->count), font,
                                std::nullopt, Qt::AlignLeft | Qt::AlignVCenter, scaling_, block);
        // The stretch gives the label all the extra width placeBlocks hands to the block; the bars
        // stay 2 wide.
        blockLayout->addWidget(label, 1);
        // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
        block->show();
        blocks_.push_back(block);
    }
    updateGeometry();
    // New blocks may leave the strip's size unchanged, and then no resize event would come to
    // place them.
    placeBlocks();
    setVisible(show && shown > 0);
}

std::vector<std::vector<QWidget*>> EventListSummaryView::lines(int width) const {
    std::vector<std::vector<QWidget*>> result;
    int used = 0;
    for (QWidget* block : blocks_) {
        const int blockWidth = block->sizeHint().width();
        // The first block is taken whatever its width, so no line is ever empty. At width 200,
        // blocks of 90, 80 and 70 have 198 to use: the first two take 174, the third would make
        // 248 and starts a new line.
        if (result.empty() || used + blockSpacing + blockWidth > width - 2 * sideMargin) {
            result.push_back({block});
            used = blockWidth;
        } else {
            result.back().push_back(block);
            used += blockSpacing + blockWidth;
        }
    }
    return result;
}

QSize EventListSummaryView::sizeHint() const {
    int widest = 0;
    for (const QWidget* block : blocks_)
        widest = std::max(widest, block->sizeHint().width());
    const int width = widest + 2 * sideMargin;
    return {width, heightForWidth(width)};
}

QSize EventListSummaryView::minimumSizeHint() const {
    return sizeHint();
}

int EventListSummaryView::heightForWidth(int width) const {
    int height = 0;
    for (const auto& line : lines(width)) {
        int tallest = 0;
        for (const QWidget* block : line)
            tallest = std::max(tallest, block->sizeHint().height());
        // Spacing goes between lines only: two lines of 15 give 34. Without blocks the height is
        // 0.
        height += (height > 0 ? blockSpacing : 0) + tallest;
    }
    return height;
}

void EventListSummaryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBlocks();
}

bool EventListSummaryView::event(QEvent* event) {
    // A block measured again (the text scaling changed) asks its parent for a layout.
    if (event->type() == QEvent::LayoutRequest) {
        // The parent layout has to learn of the new size hint, and the blocks are placed again
        // here because the strip may keep its size.
        updateGeometry();
        placeBlocks();
    }
    return QWidget::event(event);
}

// Each line shares the room it has left equally among its blocks.
void EventListSummaryView::placeBlocks() {
    int top = 0;
    for (const auto& line : lines(width())) {
        int natural = 0;
        int tallest = 0;
        for (const QWidget* block : line) {
            natural += block->sizeHint().width();
            tallest = std::max(tallest, block->sizeHint().height());
        }
        const int count = static_cast<int>(line.size());
        // At width 200, blocks of 90 and 80 leave 24, so each grows by 12: they start at 1 and 107
        // and end at 199, the right margin. A remainder of the division stays empty at the right.
        const int room = width() - 2 * sideMargin - blockSpacing * (count - 1) - natural;
        // A block wider than the strip gives negative room; it then keeps its hinted width instead
        // of shrinking.
        const int extra = std::max(0, room) / count;
        int left = sideMargin;
        for (QWidget* block : line) {
            const int blockWidth = block->sizeHint().width() + extra;
            block->setGeometry(left, top, blockWidth, tallest);
            left += blockWidth + blockSpacing;
        }
        top += tallest + blockSpacing;
    }
}

QStringList EventListSummaryView::labels() const {
    QStringList texts;
    for (const Label* label : findChildren<Label*>()) {
        // Skips the labels of replaced blocks still waiting for deletion. Visibility is asked
        // relative to the strip, so it does not depend on the window being on screen.
        if (label->isVisibleTo(this))
            texts.push_back(label->text());
    }
    return texts;
}

} // namespace orvo::app
