/*
 * Shows a named symbol as a pixmap tinted with the palette's placeholder colour. The tint is part
 * of the pixmap, so redraw runs at construction and again when the palette changes.
 */
#include "Tivani/EventEditor/EditorIcon.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "Tivani/EventEditor/EditorMetrics.h"

#include <QEvent>

namespace orvo::app {

EditorIcon::EditorIcon(QString systemImage, QWidget* parent)
    : QLabel(parent), systemImage_(std::move(systemImage)) {
    setFixedWidth(EditorMetrics::iconColumn);
    setAlignment(Qt::AlignCenter);
    redraw();
}

void EditorIcon::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The secondary colour differs between light and dark palettes.
    if (event->type() == QEvent::PaletteChange)
        redraw();
}

void EditorIcon::redraw() {
    // 13 + 1 = 14 pixels, which leaves 2 on each side in the 18-pixel column.
    const int side = EditorMetrics::fieldFontPixels + 1;
    setPixmap(kit::OrvoSymbols::pixmap(systemImage_, QSize(side, side),
                                       palette().color(QPalette::PlaceholderText),
                                       devicePixelRatioF()));
}

} // namespace orvo::app
