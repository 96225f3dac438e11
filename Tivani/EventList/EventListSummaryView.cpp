#include "Tivani/EventList/EventListSummaryView.h"

#include "Tivani/Controls/Label.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "Tivani/Strings/Strings.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include <tuple>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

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
    content_ = new QHBoxLayout(this);
    content_->setContentsMargins(1, 0, 1, 0);
    content_->setSpacing(4);
    disposeBag_.insert((rx::combineLatest(summary, showSummary) | rx::observeOnMainNow())
                           .subscribe([this](const std::tuple<EventListSummary, bool>& state) {
                               draw(std::get<0>(state), std::get<1>(state));
                           }));
}

void EventListSummaryView::draw(const EventListSummary& summary, bool show) {
    while (QLayoutItem* old = content_->takeAt(0)) {
        if (QWidget* widget = old->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete old;
    }
    const std::pair<const EventListSummaryItem*, QString> parts[] = {
        {&summary.overdue, Strings::Reminder::Status::overdue()},
        {&summary.allday, Strings::Event::allDay()},
        {&summary.today, Strings::EventList::Summary::agenda()},
    };
    int shown = 0;
    for (const auto& [part, title] : parts)
        shown += part->count > 0 ? 1 : 0;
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
        blockLayout->addWidget(label, 1);
        content_->addWidget(block, 1);
    }
    setVisible(show && shown > 0);
}

QStringList EventListSummaryView::labels() const {
    QStringList texts;
    for (const Label* label : findChildren<Label*>()) {
        if (label->isVisibleTo(this))
            texts.push_back(label->text());
    }
    return texts;
}

} // namespace orvo::app
