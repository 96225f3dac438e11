/*
 * Paints a section title centred between two horizontal lines that fill the rest of the row. The
 * title and font are kept in one RowText, which both the size hints and the painting measure, so
 * the two agree. A new title only repaints, whereas a new font also makes the parent layout ask
 * for the height again.
 */
#include "Tivani/EventList/EventListSectionView.h"

#include "Tivani/EventDetails/SystemColors.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace orvo::app {

namespace {

constexpr qreal kTopSpace = 6;
constexpr qreal kSpacing = 6;

} // namespace

EventListSectionView::EventListSectionView(const QString& title, double scaling, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title_.setText(title);
    // Painted, so screen readers learn the title from its name.
    setAccessibleName(title);
    setScaling(scaling);
}

void EventListSectionView::setTitle(const QString& title) {
    setAccessibleName(title);
    if (title_.setText(title))
        update();
}

void EventListSectionView::setScaling(double scaling) {
    QFont font;
    font.setPointSizeF(11 * scaling);
    if (title_.setFont(font)) {
        updateGeometry();
        update();
    }
}

QSize EventListSectionView::sizeHint() const {
    return QSize(static_cast<int>(std::ceil(title_.naturalWidth() + 2 * kSpacing)),
                 static_cast<int>(std::ceil(kTopSpace + QFontMetricsF(title_.font()).height())));
}

QSize EventListSectionView::minimumSizeHint() const {
    // No minimum width: a long title must not widen the list, and paintEvent limits it to the row
    // instead.
    return QSize(0, sizeHint().height());
}

void EventListSectionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal textHeight = QFontMetricsF(title_.font()).height();
    const qreal textWidth = std::min<qreal>(title_.naturalWidth(), width());
    const qreal textLeft = (width() - textWidth) / 2;
    // Rounded down so that the line starts on a whole coordinate: a text height of 15 gives 13.5,
    // painted at 13.
    const qreal middle = std::floor(kTopSpace + textHeight / 2);
    const QColor line = SystemColors::secondaryLabel(palette());
    // At width 200 a title of 60 starts at 70, so the lines cover 0 to 64 and 136 to 200, each 6
    // short of the title. A title filling the row leaves no lines.
    const qreal lineWidth = std::max<qreal>(0, textLeft - kSpacing);
    painter.fillRect(QRectF(0, middle, lineWidth, 1), line);
    painter.fillRect(QRectF(width() - lineWidth, middle, lineWidth, 1), line);
    painter.setPen(SystemColors::label(palette()));
    title_.draw(painter, QPointF(textLeft, kTopSpace), textWidth + 0.5);
}

void EventListSectionView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace orvo::app
