#include "Tivani/EventList/EventListView.h"

#include "Tivani/Controls/Label.h"
#include "Tivani/EventDetails/SystemColors.h"
#include "Tivani/EventList/EventIntervalView.h"
#include "Tivani/EventList/EventListItem.h"
#include "Tivani/EventList/EventListViewModel.h"
#include "Tivani/EventList/EventView.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

// A thin line beside a section's title, in the secondary text colour of the palette it is
// painted with, so it follows light and dark.
class SectionLine : public QWidget {
public:
    explicit SectionLine(QWidget* parent) : QWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), SystemColors::secondaryLabel(palette()));
    }
};

// Section titles follow the palette's header colour.
class SectionTitle : public Label {
public:
    using Label::Label;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange && !recolouring_) {
            recolouring_ = true;
            QPalette own = palette();
            own.setColor(QPalette::WindowText, SystemColors::label(parentWidget()->palette()));
            setPalette(own);
            recolouring_ = false;
        }
        Label::changeEvent(event);
    }

private:
    bool recolouring_ = false;
};

} // namespace

EventListView::EventListView(std::shared_ptr<EventListViewModel> viewModel, QMargins padding,
                             const rx::Observable<double>& scaling, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), scaling_(scaling) {
    content_ = new QVBoxLayout(this);
    content_->setContentsMargins(padding);
    content_->setSpacing(2);
    QPointer<EventListView> self(this);
    disposeBag_.insert((viewModel_->items() | rx::observeOnMainNow())
                           .subscribe([self](const std::vector<EventListItem>& items) {
                               if (self)
                                   self->showItems(items);
                           }));
}

EventListView::~EventListView() = default;

void EventListView::showItems(const std::vector<EventListItem>& items) {
    // Rows may be replaced while one of them is handling a click: they go after this turn.
    while (QLayoutItem* old = content_->takeAt(0)) {
        if (QWidget* widget = old->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete old;
    }
    for (const auto& item : items) {
        switch (item.kind) {
        case EventListItem::Kind::section:
            content_->addWidget(sectionView(item.sectionTitle));
            break;
        case EventListItem::Kind::interval:
            content_->addWidget(new EventIntervalView(item.intervalModel, scaling_, this));
            break;
        case EventListItem::Kind::event: {
            auto* row = new EventView(item.eventModel, scaling_, this);
            connect(row, &EventView::clicked, this, &EventListView::rowClicked);
            connect(row, &EventView::contextMenuRequested, this, &EventListView::rowContextMenu);
            content_->addWidget(row);
            break;
        }
        }
    }
    setVisible(!items.empty());
}

QWidget* EventListView::sectionView(const QString& title) {
    auto* section = new QWidget(this);
    auto* layout = new QHBoxLayout(section);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(6);
    QFont font;
    font.setPointSizeF(11);
    auto* label = new SectionTitle(title, font, SystemColors::label(palette()), Qt::AlignCenter,
                                   scaling_, section);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->addWidget(new SectionLine(section), 1);
    layout->addWidget(label);
    layout->addWidget(new SectionLine(section), 1);
    return section;
}

std::optional<QRect> EventListView::childRect(int index) {
    if (index < 0 || index >= content_->count())
        return std::nullopt;
    layout()->activate();
    QWidget* row = content_->itemAt(index)->widget();
    return row ? std::optional(row->geometry()) : std::nullopt;
}

} // namespace orvo::app
