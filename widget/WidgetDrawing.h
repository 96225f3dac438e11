#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <variant>
#include <vector>

namespace orvo::widget {

// One line of text, already cut to its width. Sizes are logical pixels.
struct DrawnText {
    QRectF rect;
    QString text;
    qreal size = 12;
    QFont::Weight weight = QFont::Normal;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

struct DrawnShape {
    enum class Kind { roundedRect, circle, ring, line };
    Kind kind = Kind::roundedRect;
    QRectF rect;
    QColor color;
    qreal radius = 0;
    qreal lineWidth = 1;

    friend bool operator==(const DrawnShape&, const DrawnShape&) = default;
};

// A symbol of the kit's set ("video.fill", "checklist"), in one colour.
struct DrawnSymbol {
    QRectF rect;
    QString name;
    QColor color;

    friend bool operator==(const DrawnSymbol&, const DrawnSymbol&) = default;
};

// A place that opens its own address rather than the agenda window.
struct LinkArea {
    QRectF rect;
    QUrl url;
    QString accessibleName;

    friend bool operator==(const LinkArea&, const LinkArea&) = default;
};

// A row a reader hears as one item (an event, a reminder): its title and, in words, the rest
// of what it shows.
struct DrawnRow {
    QRectF rect;
    QString name;
    QString description;

    friend bool operator==(const DrawnRow&, const DrawnRow&) = default;
};

using DrawnItem = std::variant<DrawnText, DrawnShape, DrawnSymbol>;

// Everything one widget shows for one entry: computed once per entry and size, then painted
// as it is, so that a repaint measures nothing.
struct WidgetDrawing {
    QSizeF size;
    QColor background;
    std::vector<DrawnItem> items;
    std::vector<LinkArea> links;
    std::vector<DrawnRow> rows;

    // The texts in drawing order, for tests and accessibility.
    QStringList texts() const;
    std::vector<DrawnText> textItems() const;
    std::vector<DrawnSymbol> symbols() const;
    const DrawnText* findText(const QString& text) const;
    // The link under a point, or none.
    const LinkArea* linkAt(QPointF point) const;
};

} // namespace orvo::widget
