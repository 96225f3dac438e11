/*
 * Measures and paints the title through one RowText, so the height promised to the layout and the
 * lines drawn at that width come from the same text and font.
 */
#include "Tivani/NextEvent/EventFullScreenTitle.h"

#include <QPainter>

#include <cmath>

namespace orvo::app {

EventFullScreenTitle::EventFullScreenTitle(const QString& title, const QFont& font, QWidget* parent)
    : QWidget(parent), text_(RowText::Wrap::words, 2) {
    text_.setText(title);
    text_.setFont(font);
    setFont(font);
    setAccessibleName(title);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int EventFullScreenTitle::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(text_.height(width)));
}

QSize EventFullScreenTitle::sizeHint() const {
    const int width = static_cast<int>(std::ceil(text_.naturalWidth()));
    return {width, heightForWidth(width)};
}

// Any width will do: the title wraps and cuts itself to it.
QSize EventFullScreenTitle::minimumSizeHint() const {
    return {0, heightForWidth(0)};
}

void EventFullScreenTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    text_.draw(painter, QPointF(0, 0), width());
}

void EventFullScreenTitle::resizeEvent(QResizeEvent*) {
    // The shown lines are joined with single spaces and compared with the whole title, so a title
    // that merely wraps gets no tooltip. Where the text is cut depends on the width, hence the
    // check on every resize.
    const QStringList lines = text_.shownLines(width());
    setToolTip(lines.join(QLatin1Char(' ')) == text_.text() ? QString() : text_.text());
}

} // namespace orvo::app
