/*
 * Paints a gap row: an ellipsis glyph at the left and the model's text against the right edge. The
 * model's two streams only store what they deliver and request a repaint, while the font, and with
 * it the row height, changes through setScaling alone. One widget can serve several gaps in turn,
 * since setViewModel replaces the earlier subscriptions.
 */
#include "Tivani/EventList/EventIntervalView.h"

#include "Tivani/EventDetails/SystemColors.h"
#include "Tivani/EventList/EventIntervalViewModel.h"
#include "platform/async/AsyncConventions.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace orvo::app {

namespace rx = platform::rx;

namespace {

constexpr qreal kInset = 4;
constexpr qreal kIntervalSpacing = 4;

} // namespace

EventIntervalView::EventIntervalView(const std::shared_ptr<EventIntervalViewModel>& viewModel,
                                     double scaling, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    icon_.setText(QString(QChar(0x22EE)));
    setScaling(scaling);
    setViewModel(viewModel);
}

void EventIntervalView::setViewModel(const std::shared_ptr<EventIntervalViewModel>& viewModel) {
    disposeBag_ = rx::DisposeBag();
    // A reused widget may still be faded from a finished gap; it starts at full opacity until the
    // new model's fade delivers.
    faded_ = false;
    // The gap's clock and its row's states deliver on the main thread.
    disposeBag_.insert(viewModel->text().subscribe([this](const QString& text) {
        platform::assertMainThread();
        if (text_.setText(text))
            update();
    }));
    disposeBag_.insert(viewModel->fade().subscribe([this](bool faded) {
        platform::assertMainThread();
        faded_ = faded;
        update();
    }));
}

void EventIntervalView::setScaling(double scaling) {
    QFont font;
    font.setPointSizeF(10 * scaling);
    icon_.setFont(font);
    // Both texts get the same font, so the result for text_ decides for the icon too.
    if (text_.setFont(font)) {
        updateGeometry();
        update();
    }
}

QString EventIntervalView::text() const {
    return text_.text();
}

QSize EventIntervalView::sizeHint() const {
    // The height comes from the font and not from the text, so a new text needs a repaint but no
    // layout.
    const qreal height = QFontMetricsF(text_.font()).height();
    return QSize(static_cast<int>(std::ceil(2 * kInset + icon_.naturalWidth() + kIntervalSpacing +
                                            text_.naturalWidth())),
                 static_cast<int>(std::ceil(height)));
}

QSize EventIntervalView::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void EventIntervalView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (faded_)
        painter.setOpacity(0.5);
    painter.setPen(SystemColors::label(palette()));
    const qreal top = (height() - QFontMetricsF(text_.font()).height()) / 2;
    const qreal iconWidth = icon_.naturalWidth();
    icon_.draw(painter, QPointF(kInset, top), iconWidth + 1);
    // The time sits at the right edge; a text too long for the row is cut at its end.
    const qreal room = std::max<qreal>(1, width() - 2 * kInset - iconWidth - kIntervalSpacing);
    // At width 200 with an icon 4 wide, room is 184: a text of 60 starts at 136, and one of 300 is
    // held to 184 and starts at 12, just past the icon and its spacing.
    const qreal textWidth = std::min(room, text_.naturalWidth());
    text_.draw(painter, QPointF(width() - kInset - textWidth, top), textWidth + 0.5);
}

void EventIntervalView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace orvo::app
