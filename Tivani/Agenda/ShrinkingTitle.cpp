/*
 * Draws a single title line fitted to the widget's current width. Nothing fitted is stored:
 * scale() compares the full text with the width, fontAt() turns that into a font, shownText()
 * elides with it, and painting asks for both again.
 */
#include "Tivani/Agenda/ShrinkingTitle.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orvo::app {

ShrinkingTitle::ShrinkingTitle(QWidget* parent) : QWidget(parent) {
    QFont title = font();
    title.setPixelSize(22);
    title.setBold(true);
    setFont(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ShrinkingTitle::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    setToolTip(text);
    // The size hint depends on the text, so the layout must ask again; the repaint covers a new
    // text of equal size.
    updateGeometry();
    update();
}

QFont ShrinkingTitle::fontAt(double scale) const {
    QFont scaled = font();
    scaled.setPixelSize(std::max(1, static_cast<int>(font().pixelSize() * scale)));
    return scaled;
}

double ShrinkingTitle::scale() const {
    const double full = QFontMetricsF(font()).horizontalAdvance(text_);
    if (full <= width() || full <= 0)
        return 1.0;
    // A 200 px text in 150 px gives 0.75, so 22 px becomes 16; in 100 px it stops at 0.7, so 15
    // px, and shownText() cuts the rest.
    return std::max(smallestScale, width() / full);
}

QString ShrinkingTitle::shownText() const {
    return QFontMetricsF(fontAt(scale())).elidedText(text_, Qt::ElideRight, width());
}

QSize ShrinkingTitle::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up plus one, so a widget given its hint draws at full scale.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + 1,
            static_cast<int>(std::ceil(metrics.height()))};
}

QSize ShrinkingTitle::minimumSizeHint() const {
    return {24, sizeHint().height()};
}

void ShrinkingTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(fontAt(scale()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace orvo::app
