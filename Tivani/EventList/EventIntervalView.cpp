#include "Tivani/EventList/EventIntervalView.h"

#include "Tivani/Controls/Label.h"
#include "Tivani/EventDetails/SystemColors.h"
#include "Tivani/EventList/EventIntervalViewModel.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>

namespace orvo::app {

namespace rx = platform::rx;

EventIntervalView::EventIntervalView(const std::shared_ptr<EventIntervalViewModel>& viewModel,
                                     const rx::Observable<double>& scaling, QWidget* parent)
    : QWidget(parent) {
    QFont font;
    font.setPointSizeF(10);
    icon_ = new Label(QString(QChar(0x22EE)), font, std::nullopt, Qt::AlignLeft | Qt::AlignVCenter,
                      scaling, this);
    icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    text_ = new Label({}, font, std::nullopt, Qt::AlignRight | Qt::AlignVCenter, scaling, this);
    auto* content = new QWidget(this);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(icon_);
    layout->addWidget(text_, 1);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    // The effect stays at full opacity until the gap is over.
    opacity_ = new QGraphicsOpacityEffect(content);
    opacity_->setOpacity(1.0);
    opacity_->setEnabled(false);
    content->setGraphicsEffect(opacity_);
    applyColors();

    QPointer<EventIntervalView> self(this);
    disposeBag_.insert(
        (viewModel->text() | rx::observeOnMainNow()).subscribe([self](const QString& text) {
            if (self)
                self->text_->setText(text);
        }));
    disposeBag_.insert((viewModel->fade() | rx::observeOnMainNow()).subscribe([self](bool faded) {
        if (!self)
            return;
        self->opacity_->setOpacity(faded ? 0.5 : 1.0);
        self->opacity_->setEnabled(faded);
    }));
}

QString EventIntervalView::text() const {
    return text_->text();
}

bool EventIntervalView::isFaded() const {
    return opacity_->isEnabled();
}

void EventIntervalView::applyColors() {
    for (QWidget* label : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(text_)}) {
        QPalette own = label->palette();
        own.setColor(QPalette::WindowText, SystemColors::label(palette()));
        label->setPalette(own);
    }
}

void EventIntervalView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}

} // namespace orvo::app
