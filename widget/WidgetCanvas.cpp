/*
 * Turns layout calls into a flat list of texts, symbols and shapes, with links and rows kept in
 * lists beside it. Items are appended in call order, so that order decides which comes first in
 * the drawing. Text calls return the height they used, which lets a caller stack the next element
 * below. Measuring and placing go through the same font builder, so the two agree. take() moves
 * the finished drawing out, so it comes last.
 */
#include "widget/WidgetCanvas.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace orvo::widget {

WidgetCanvas::WidgetCanvas(WidgetFamily family, WidgetColors colors) : colors_(std::move(colors)) {
    drawing_.size = sizeOf(family);
    drawing_.background = colors_.background;
}

QSizeF WidgetCanvas::sizeOf(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::small:
        return {170, 170};
    case WidgetFamily::medium:
        return {360, 170};
    case WidgetFamily::large:
    case WidgetFamily::extraLarge:
        break;
    }
    // Large and extra large share this size.
    return {360, 380};
}

QFont WidgetCanvas::font(qreal size, QFont::Weight weight) {
    QFont font;
    // Pixel sizes are whole numbers of at least 1, as Qt takes no smaller one: 12.4 becomes 12 and
    // 0.3 becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(weight);
    return font;
}

qreal WidgetCanvas::lineHeight(qreal size, QFont::Weight weight) {
    // Rounded up, so that stacked lines never overlap by a fraction of a pixel.
    return std::ceil(QFontMetricsF(font(size, weight)).height());
}

qreal WidgetCanvas::textWidth(const QString& text, qreal size, QFont::Weight weight) {
    return std::ceil(QFontMetricsF(font(size, weight)).horizontalAdvance(text));
}

QRectF WidgetCanvas::content() const {
    // With a padding of 14, a small widget of 170 by 170 keeps 142 by 142 for its content.
    return QRectF(QPointF(0, 0), drawing_.size).adjusted(padding, padding, -padding, -padding);
}

qreal WidgetCanvas::text(QPointF at, qreal width, const QString& text, qreal size,
                         QFont::Weight weight, const QColor& color, Qt::Alignment alignment) {
    const QFontMetricsF metrics(font(size, weight));
    // Outside text is shown as one plain line: line breaks would escape the row.
    QString line = text;
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    // A layout that has run out of room may pass a negative width, which counts as zero here.
    const QString shown = metrics.elidedText(line, Qt::ElideRight, std::max<qreal>(width, 0));
    const qreal height = lineHeight(size, weight);
    drawing_.items.push_back(
        DrawnText{QRectF(at, QSizeF(width, height)), shown, size, weight, color, alignment});
    return height;
}

// Each pass lays out what remains and keeps its first line, until one line is left to fill. That
// one gets the whole remainder, which may be wider than `width`; text() elides it when it is
// drawn. An empty source or a `maxLines` of zero gives no lines.
QStringList WidgetCanvas::wrapLines(const QString& source, qreal size, QFont::Weight weight,
                                    qreal width, int maxLines) {
    QString remaining = source;
    remaining.replace(u'\n', u' ').replace(u'\r', u' ');
    const QFont lineFont = font(size, weight);
    QStringList lines;
    while (!remaining.isEmpty() && lines.size() < maxLines) {
        if (lines.size() == maxLines - 1) {
            // The last line takes the rest, to be elided.
            lines.append(remaining.trimmed());
            break;
        }
        QTextLayout layout(remaining, lineFont);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        qsizetype taken = remaining.size();
        if (first.isValid()) {
            first.setLineWidth(std::max<qreal>(width, 1));
            // At least one character is taken each time, since the loop would not end if nothing
            // were removed from the remainder.
            taken = std::max<qsizetype>(1, first.textLength());
        }
        layout.endLayout();
        lines.append(remaining.left(taken).trimmed());
        remaining = remaining.mid(taken);
    }
    return lines;
}

qreal WidgetCanvas::wrapped(QPointF at, qreal width, const QString& source, qreal size,
                            QFont::Weight weight, const QColor& color, int maxLines) {
    qreal y = at.y();
    // Advances by the height each line reports, so an empty source draws nothing and returns 0.
    for (const QString& line : wrapLines(source, size, weight, width, maxLines))
        y += text(QPointF(at.x(), y), width, line, size, weight, color);
    return y - at.y();
}

void WidgetCanvas::symbol(const QRectF& rect, const QString& name, const QColor& color) {
    drawing_.items.push_back(DrawnSymbol{rect, name, color});
}

void WidgetCanvas::shape(DrawnShape::Kind kind, const QRectF& rect, const QColor& color,
                         qreal radius, qreal lineWidth) {
    drawing_.items.push_back(DrawnShape{kind, rect, color, radius, lineWidth});
}

void WidgetCanvas::link(const QRectF& rect, const QUrl& url, const QString& accessibleName) {
    drawing_.links.push_back(LinkArea{rect, url, accessibleName});
}

void WidgetCanvas::row(const QRectF& rect, const QString& name, const QString& description) {
    drawing_.rows.push_back(DrawnRow{rect, name, description});
}

void WidgetCanvas::brandDot(qreal right, qreal centerY) {
    shape(DrawnShape::Kind::circle, QRectF(right - 6, centerY - 3, 6, 6), WidgetTheme::green());
}

qreal WidgetCanvas::checkmarkLine(QPointF at, qreal width, const QString& label, qreal size) {
    const qreal height = lineHeight(size, QFont::Medium);
    // The symbol is a square of the text's size, centred in the taller line: at size 12 in a line
    // of 16 it starts 2 below the top, and the text begins 18 to its right.
    symbol(QRectF(at.x(), at.y() + (height - size) / 2, size, size),
           QStringLiteral("checkmark.circle.fill"), WidgetTheme::green());
    text(QPointF(at.x() + size + 6, at.y()), width - size - 6, label, size, QFont::Medium,
         colors_.secondary);
    return height;
}

// Starts from the most rows allowed and drops one at a time until the total fits. With five rows
// of 20, a limit of 3, a room of 70 and a "more" line of 18, three rows need 18 + 20 + 26 + 26 =
// 90, two need 64, so the result is 2. A single row is returned without being measured, so a
// non-empty list with a limit above zero shows something.
std::size_t WidgetCanvas::rowsThatFit(const std::vector<qreal>& rowHeights, std::size_t limit,
                                      qreal room) {
    const qreal moreLine = lineHeight(10, QFont::Normal) + 6;
    std::size_t shown = std::min(limit, rowHeights.size());
    while (shown > 1) {
        // The extra line is counted as soon as a row is left out, whether by the limit or for want
        // of room.
        qreal height = moreLine * (rowHeights.size() > shown ? 1 : 0);
        for (std::size_t index = 0; index < shown; ++index)
            height += rowHeights[index] + (index > 0 ? 6 : 0);
        if (height <= room)
            break;
        --shown;
    }
    return shown;
}

qreal WidgetCanvas::footnote(const QString& note) {
    const QRectF area = content();
    const QStringList lines = wrapLines(note, 9, QFont::Normal, area.width(), 3);
    const qreal height = lineHeight(9, QFont::Normal) * static_cast<qreal>(lines.size());
    // Placed upwards from the bottom, so a shorter note still ends at the content's lower edge.
    qreal y = area.bottom() - height;
    for (const QString& line : lines)
        y += text(QPointF(area.left(), y), area.width(), line, 9, QFont::Normal, colors_.secondary);
    // The 4 is the gap to whatever stands above, and is returned for an empty note too.
    return height + 4;
}

} // namespace orvo::widget
