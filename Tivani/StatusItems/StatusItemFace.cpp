/*
 * Composes the date item's image from a birthday icon, a calendar icon and text, in that order
 * from left to right. draw() first makes the icons and measures the text, then paints them on a
 * transparent content image, and finally wraps that image in an outline or cuts it out of a filled
 * shape if a background is set. The text width, pattern and hour carry over from one draw to the
 * next, so one instance should serve one item. Sizes are in points, and the pixel ratio affects
 * the images' resolution.
 */
#include "Tivani/StatusItems/StatusItemFace.h"

#include "Tivani/Controls/Icons.h"
#include "Tivani/StatusItems/StatusItemCanvas.h"
#include "Tivani/StatusItems/StatusItemDateText.h"
#include "Tivani/StatusItems/StatusItemIconFactory.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace orvo::app {

namespace {

using StatusItemCanvas::roundedToHalfPoint;

constexpr double baselineOffset = 2;

QImage giftImage(double size, double pixelRatio) {
    const QIcon icon = Icons::icon(QStringLiteral("Event"), QStringLiteral("birthday"), Qt::black);
    QImage image = StatusItemCanvas::makeImage(QSizeF(size, size), pixelRatio);
    QPainter painter(&image);
    icon.paint(&painter, QRectF(0, 0, size, size).toAlignedRect());
    return image;
}

} // namespace

StatusItemFace::StatusItemFace(const core::DateProviding& dateProvider, StatusItemMetrics metrics)
    : dateProvider_(dateProvider), metrics_(metrics) {}

// Returns the width to reserve for the text. If "11:11" measures 30 and "11:12" measures 33, a
// return to a 30-point text within that hour still gets 33. Once the hour or the pattern changes,
// the new measurement replaces the old one, even if it is smaller.
double StatusItemFace::measureText(const Input& input, const QFont& font) {
    const double measured = QFontMetricsF(font).horizontalAdvance(input.pieces.text);
    const platform::Date now = dateProvider_.now();
    const int hour = dateProvider_.calendar().component(platform::CalendarComponent::hour, now);
    const bool keepsWidth = input.dateFormat == lastDateFormat_ && hour == lastHour_ &&
                            dateFormatContainsTime(input.dateFormat);
    textWidth_ = keepsWidth ? std::max(textWidth_, measured) : measured;
    // Stored after the comparison above, which needs the values of the previous draw.
    lastDateFormat_ = input.dateFormat;
    lastHour_ = hour;
    return textWidth_;
}

QImage StatusItemFace::draw(const Input& input) {
    const double ratio = metrics_.pixelRatio;
    std::vector<QImage> pieces;
    if (input.pieces.birthday)
        pieces.push_back(giftImage(input.pieces.birthday->size, ratio));
    if (const auto& calendar = input.pieces.calendar)
        pieces.push_back(StatusItemIconFactory::icon(calendar->size, calendar->style,
                                                     input.textScaling, dateProvider_, ratio));

    const bool hasText = !input.pieces.text.isEmpty();
    const QFont font =
        StatusItemCanvas::systemFont(roundedToHalfPoint(input.textScaling * 10), QFont::Medium);
    if (hasText) {
        measureText(input, font);
    } else {
        // Forgetting the width and the pattern makes text that comes back later be measured
        // afresh.
        textWidth_ = 0;
        lastDateFormat_.clear();
    }

    // A gap follows every icon and separates the last one from the text; without text that final
    // gap is taken off. Icons of 16 and 18 points with 40 points of text need 16 + 4 + 18 + 4 + 40
    // = 82, and without the text 38.
    double width = textWidth_;
    for (const QImage& piece : pieces)
        width += StatusItemCanvas::pointSize(piece).width() + pieceSpacing;
    if (!hasText && !pieces.empty())
        width -= pieceSpacing;
    const double height = metrics_.barThickness - 3;

    QImage content = StatusItemCanvas::makeImage(QSizeF(std::max(width, 1.0), height), ratio);
    {
        // This painter lives in its own block so that it has finished with the image before the
        // image is returned or drawn into another.
        QPainter painter(&content);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        double x = 0;
        for (const QImage& piece : pieces) {
            const QSizeF size = StatusItemCanvas::pointSize(piece);
            painter.drawImage(QPointF(x, (height - size.height()) / 2), piece);
            x += size.width() + pieceSpacing;
        }
        if (hasText) {
            const QFontMetricsF metrics(font);
            // Centres the font's line height, then lifts it by one point. With a height of 19 and
            // a line of 15, the top is 2 - 1 = 1. drawText() expects the baseline, hence the added
            // ascent.
            const double top = (height - metrics.height()) / 2 - baselineOffset / 2;
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x, top + metrics.ascent()), input.pieces.text);
        }
    }
    if (input.background == StatusItemBackgroundStyle::transparent)
        return content;

    // Added on both sides, so text makes the background 8 points wider than the content and icons
    // alone make it 4 wider.
    const double padding = hasText ? 4 : 2;
    const QSizeF contentSize = StatusItemCanvas::pointSize(content);
    QImage outer = StatusItemCanvas::makeImage(
        QSizeF(contentSize.width() + 2 * padding, contentSize.height()), ratio);
    QPainter painter(&outer);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), StatusItemCanvas::pointSize(outer));
    if (input.background == StatusItemBackgroundStyle::outline) {
        const double lineWidth = 1;
        painter.setPen(QPen(Qt::black, lineWidth));
        // A stroke is centred on its path; moving the path in by half the line keeps the full line
        // inside the image.
        painter.drawRoundedRect(
            bounds.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2),
            cornerRadius, cornerRadius);
        painter.drawImage(QPointF(padding, 0), content);
    } else {
        QPainterPath shape;
        shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
        painter.fillPath(shape, Qt::black);
        // The icons and the text are cut out of the filled shape.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(QPointF(padding, 0), content);
    }
    return outer;
}

} // namespace orvo::app
