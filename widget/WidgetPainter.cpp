/*
 * Turns a laid-out drawing into painter calls: the background goes down first, then the items in
 * list order, so a later item covers an earlier one. Each item is a variant that is sent by its
 * type to the text, shape or symbol helper. The helpers set the pen, brush or font they need and
 * leave them changed, and one save and restore around the whole run gives the caller its painter
 * back as it was.
 */
#include "widget/WidgetPainter.h"

#include "widget/WidgetCanvas.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvo::widget {
namespace {

void paintText(QPainter& painter, const DrawnText& text) {
    painter.setFont(WidgetCanvas::font(text.size, text.weight));
    painter.setPen(text.color);
    painter.drawText(text.rect, static_cast<int>(text.alignment) | Qt::TextSingleLine, text.text);
}

void paintShape(QPainter& painter, const DrawnShape& shape) {
    switch (shape.kind) {
    case DrawnShape::Kind::roundedRect:
        painter.setPen(Qt::NoPen);
        painter.setBrush(shape.color);
        painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
        break;
    case DrawnShape::Kind::circle:
        painter.setPen(Qt::NoPen);
        painter.setBrush(shape.color);
        painter.drawEllipse(shape.rect);
        break;
    // A pen straddles the outline it follows, so the ellipse shrinks by half the line width on
    // each side: a 10 by 10 ring with a 2 wide line is drawn as an 8 by 8 ellipse whose outer edge
    // touches the bounds.
    case DrawnShape::Kind::ring: {
        // Stroked inside its bounds.
        const qreal inset = shape.lineWidth / 2;
        painter.setPen(QPen(shape.color, shape.lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(shape.rect.adjusted(inset, inset, -inset, -inset));
        break;
    }
    // Only the top edge of the rectangle is drawn; its height plays no part.
    case DrawnShape::Kind::line:
        painter.setPen(QPen(shape.color, 1));
        painter.drawLine(shape.rect.topLeft(), shape.rect.topRight());
        break;
    }
}

void paintSymbol(QPainter& painter, const DrawnSymbol& symbol) {
    // Rounded up so that a fractional size does not cut the symbol: 12.2 asks for 13. The device's
    // pixel ratio goes along for a sharp image on scaled screens.
    const QSize size(static_cast<int>(std::ceil(symbol.rect.width())),
                     static_cast<int>(std::ceil(symbol.rect.height())));
    const QPixmap pixmap = kit::OrvoSymbols::pixmap(symbol.name, size, symbol.color,
                                                    painter.device()->devicePixelRatioF());
    if (!pixmap.isNull())
        painter.drawPixmap(symbol.rect.topLeft(), pixmap);
}

} // namespace

void WidgetPainter::paint(QPainter& painter, const WidgetDrawing& drawing, bool rounded) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF surface(QPointF(0, 0), drawing.size);
    painter.setPen(Qt::NoPen);
    if (rounded) {
        painter.setBrush(drawing.background);
        painter.drawRoundedRect(surface, cornerRadius, cornerRadius);
    } else {
        // The alpha is forced to full because nothing shows through an opaque window as intended.
        QColor opaque = drawing.background;
        opaque.setAlpha(255);
        painter.fillRect(surface, opaque);
    }
    for (const DrawnItem& item : drawing.items) {
        std::visit(
            [&](const auto& drawn) {
                using T = std::decay_t<decltype(drawn)>;
                if constexpr (std::is_same_v<T, DrawnText>)
                    paintText(painter, drawn);
                else if constexpr (std::is_same_v<T, DrawnShape>)
                    paintShape(painter, drawn);
                else
                    paintSymbol(painter, drawn);
            },
            item);
    }
    painter.restore();
}

} // namespace orvo::widget
