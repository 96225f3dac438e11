/*
 * Stacks rows without gaps and paints one rounded, see-through box behind them, tinted from the
 * palette's text colour so that it suits both light and dark.
 */
#include "Tivani/EventEditor/EditorSection.h"

#include "Tivani/EventEditor/EditorMetrics.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvo::app {

EditorSection::EditorSection(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
}

void EditorSection::addRow(QWidget* row) {
    // The layout makes this section the row's parent, so the section deletes it.
    rows_->addWidget(row);
}

void EditorSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke lies inside the box: half a line in from every edge.
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath path;
    path.addRoundedRect(box, EditorMetrics::sectionRadius, EditorMetrics::sectionRadius);
    QColor fill = palette().color(QPalette::WindowText);
    // About 3.5 percent opaque (0.1 times 0.35), far fainter than the 18 percent outline.
    fill.setAlphaF(0.1f * 0.35f);
    painter.fillPath(path, fill);
    QColor separator = palette().color(QPalette::WindowText);
    separator.setAlphaF(0.18f);
    painter.setPen(QPen(separator, 0.5));
    painter.drawPath(path);
}

} // namespace orvo::app
