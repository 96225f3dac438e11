/*
 * Paints a one-pixel line in a faded text colour, taken from the palette at each paint.
 */
#include "Tivani/EventEditor/EditorDivider.h"

#include "Tivani/EventEditor/EditorMetrics.h"

#include <QPainter>

namespace orvo::app {

EditorDivider::EditorDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EditorDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor separator = palette().color(QPalette::WindowText);
    separator.setAlphaF(0.15f);
    // The inset is 10 + 18 + 8 = 36, so a 300-pixel width leaves a 264-pixel line.
    painter.fillRect(
        QRect(EditorMetrics::dividerInset, 0, width() - EditorMetrics::dividerInset, 1), separator);
}

} // namespace orvo::app
