#pragma once

#include "widget/WidgetDrawing.h"
#include "widget/WidgetKind.h"
#include "widget/WidgetTheme.h"

#include <QFont>
#include <QString>

#include <vector>

namespace orvo::widget {

// Builds a WidgetDrawing: measures texts with the widget fonts, cuts them to their width
// and places the shared building blocks (brand dot, colour bar, "nothing left" line).
class WidgetCanvas {
public:
    static constexpr qreal padding = 14;

    WidgetCanvas(WidgetFamily family, WidgetColors colors);

    static QSizeF sizeOf(WidgetFamily family);
    // The system font at a pixel size and weight.
    static QFont font(qreal size, QFont::Weight weight);
    static qreal lineHeight(qreal size, QFont::Weight weight);
    static qreal textWidth(const QString& text, qreal size, QFont::Weight weight);

    const WidgetColors& colors() const { return colors_; }
    QRectF content() const;

    // One line, elided at the end when it needs more room; returns its height.
    qreal text(QPointF at, qreal width, const QString& text, qreal size, QFont::Weight weight,
               const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // The lines a text takes at a width, at most `maxLines`; the last holds the rest.
    static QStringList wrapLines(const QString& text, qreal size, QFont::Weight weight, qreal width,
                                 int maxLines);
    // Up to `maxLines` lines broken at words, the last one elided; returns the height.
    qreal wrapped(QPointF at, qreal width, const QString& text, qreal size, QFont::Weight weight,
                  const QColor& color, int maxLines);
    void symbol(const QRectF& rect, const QString& name, const QColor& color);
    void shape(DrawnShape::Kind kind, const QRectF& rect, const QColor& color, qreal radius = 0,
               qreal lineWidth = 1);
    void link(const QRectF& rect, const QUrl& url, const QString& accessibleName);
    void row(const QRectF& rect, const QString& name, const QString& description = QString());

    // The green brand mark at the trailing end of a header centred on `centerY`.
    void brandDot(qreal right, qreal centerY);
    // A symbol and a text in one line, at `font` size; returns its height.
    qreal checkmarkLine(QPointF at, qreal width, const QString& text, qreal size);

    // How many of `count` rows, at most `limit`, fit in `room` with 6 between them and, when
    // some are left out, the "+N more" line. Rows the desktop's font leaves no room for are
    // counted in that line rather than drawn past the widget's edge.
    static std::size_t rowsThatFit(const std::vector<qreal>& rowHeights, std::size_t limit,
                                   qreal room);
    // The lowest a list may reach: into the bottom margin, short of the edge.
    qreal listFloor() const { return content().bottom() + padding - 4; }

    // A small note at the foot of the widget, on up to three lines; returns the room it takes
    // from the bottom.
    qreal footnote(const QString& text);

    WidgetDrawing take() { return std::move(drawing_); }

private:
    WidgetDrawing drawing_;
    WidgetColors colors_;
};

} // namespace orvo::widget
