/*
 * Draws the calendar icon in one of three styles onto a transparent image, in a single colour.
 * icon() takes its proportions from measures(), sizes the image for the style, and hands the
 * painter to the helpers for that style. Overlapping shapes merge, as they share one opaque
 * colour, and the helpers rely on this to build the glyph from simple rounded rectangles. Day and
 * weekday texts come from formatters cached per thread, with the calendar and the current time
 * asked of the date provider on every draw.
 */
#include "Tivani/StatusItems/StatusItemIconFactory.h"

#include "Tivani/StatusItems/StatusItemCanvas.h"

#include "platform/foundation/DateFormatter.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace orvo::app {

namespace {

using StatusItemCanvas::roundedToHalfPoint;

// The mask's one colour; only its coverage matters.
const QColor maskColor(Qt::black);

// The icon is redrawn each time the date item's face changes; the two patterns it formats
// keep one formatter each for as long as the calendar stays the same.
QString formatted(const QString& pattern, const core::DateProviding& dateProvider) {
    // The cache check compares the calendar but not the pattern. Every pattern other than "d"
    // shares the second slot, so a third pattern would need a slot of its own.
    struct Cached {
        platform::Calendar calendar;
        platform::DateFormatter formatter;
    };
    static thread_local std::optional<Cached> day;
    static thread_local std::optional<Cached> weekday;
    auto& slot = pattern == QLatin1String("d") ? day : weekday;
    const platform::Calendar calendar = dateProvider.calendar();
    if (!slot || !(slot->calendar == calendar))
        slot = Cached{calendar, platform::DateFormatter(pattern, calendar)};
    return slot->formatter.string(dateProvider.now());
}

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, maskColor);
}

// Draws two binding rings that stand 1.5 points above the body, and returns the body that remains
// below them. Their lower ends run into the header, which is painted over them later.
QRectF drawRings(QPainter& painter, const QRectF& body, double headerHeight) {
    for (const double fraction : {0.3, 0.7}) {
        // The 1.5-point ring is centred on the fraction, then snapped to half points. For a width
        // of 18 the left edges are 4.65 and 11.85, which become 4.5 and 12.
        const double x = roundedToHalfPoint(body.left() + body.width() * fraction - 0.75);
        fillRoundedRect(painter, QRectF(x, body.top(), 1.5, headerHeight * 0.5 + 1.5), 0.75);
    }
    return QRectF(body.left(), body.top() + 1.5, body.width(), body.height() - 1.5);
}

// Draws the header, a bar down the left side and one along the bottom, leaving the right side
// open, then four dots in the space between.
void drawLetterC(QPainter& painter, const QRectF& body, double radius, double border,
                 double headerHeight) {
    const QRectF header(body.left(), body.top(), body.width(), headerHeight);
    fillRoundedRect(painter, header, radius);

    const double thickness = border + 0.5;
    const double barRadius = radius * 0.5;
    // Starting at the header's middle lets the bar cover the header's rounded lower left corner,
    // so the two join without a notch.
    const QRectF leftBar(body.left(), header.center().y(), thickness,
                         body.bottom() - header.center().y());
    const QRectF bottomBar(body.left(), body.bottom() - thickness, body.width(), thickness);
    QPainterPath bars;
    bars.addRoundedRect(leftBar, barRadius, barRadius);
    bars.addRoundedRect(bottomBar, barRadius, barRadius);
    // The bars overlap in the lower left corner. The default odd-even rule would leave a hole
    // there.
    bars.setFillRule(Qt::WindingFill);
    painter.fillPath(bars, maskColor);

    // Keeps one point free on all four sides. With size 16 and text scaling 1.2, the body is 18 by
    // 14.5 starting at y = 1.5, the header ends at 5.1 and the bars are 2.5 thick, so the space is
    // 13.5 by 6.4 starting at (3.5, 6.1).
    const QRectF inner(leftBar.right() + 1, header.bottom() + 1, body.right() - leftBar.right() - 2,
                       bottomBar.top() - header.bottom() - 2);
    // The fractions place the dot's centre within the inner space; a quarter of the side rounds
    // its corners.
    const auto dot = [&](double fx, double fy, double side) {
        const QPointF centre(inner.left() + inner.width() * fx, inner.top() + inner.height() * fy);
        fillRoundedRect(painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                        side / 4);
    };
    dot(0.25, 0.25, 1.8);
    dot(0.75, 0.25, 1.8);
    dot(0.25, 0.75, 1.8);
    dot(0.75, 0.75, 2.6);
}

void drawText(QPainter& painter, const QRectF& rect, const QString& text, double fontSize,
              QFont::Weight weight) {
    painter.setFont(StatusItemCanvas::systemFont(fontSize, weight));
    painter.setPen(maskColor);
    // The rectangle sets the horizontal centre and the top edge. Text larger than it is still
    // drawn whole.
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
}

// Centres a square of the font size vertically on the icon. At height 16 the font is 9.6 rounded
// to 9.5, and the text starts at 8 - 4.75 = 3.25.
void drawDate(QPainter& painter, const QRectF& base, const core::DateProviding& dateProvider) {
    const double fontSize = roundedToHalfPoint(base.height() * 0.6);
    drawText(painter, base.translated(0, base.height() * 0.5 - 0.5 * fontSize),
             formatted(QStringLiteral("d"), dateProvider), fontSize, QFont::Medium);
}

QString weekdayAbbreviation(const core::DateProviding& dateProvider) {
    const QLocale locale(dateProvider.calendar().locale().identifier());
    // Upper case follows the calendar's locale, since the rules differ by language: a Turkish "i"
    // becomes "İ". The dots some locales put on abbreviations are then dropped, so "seg." gives
    // "SEG".
    QString text = locale.toUpper(formatted(QStringLiteral("E"), dateProvider));
    while (text.startsWith(QLatin1Char('.')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The weekday stands on the baseline plain capitals take at the top of the icon. A weekday
// whose marks rise above the icon's top (the caron of the Czech "ČT") is drawn smaller on
// that same baseline, so its marks show whole.
void drawWeekday(QPainter& painter, const QRectF& rect, const QString& text, double fontSize) {
    constexpr double topRoom = 0.25;
    QFont font = StatusItemCanvas::systemFont(fontSize, QFont::DemiBold);
    // Measuring against the image being painted applies its 72 dots an inch; the screen's
    // resolution could give other sizes.
    const double baseline = rect.top() + QFontMetricsF(font, painter.device()).ascent();
    // The bounding rectangle is relative to the baseline with y growing downwards, so its negated
    // top is the height of the tallest mark.
    const double rise = -QFontMetricsF(font, painter.device()).tightBoundingRect(text).top();
    // Shrinks the font in proportion to the room below the image's top edge. With a baseline at 9
    // and a rise of 10, the factor is 8.75 / 10 = 0.875, and a 9.5-point font becomes about 8.3.
    // The baseline stays as computed from the full size.
    if (rise > baseline - topRoom)
        font = StatusItemCanvas::systemFont(fontSize * (baseline - topRoom) / rise, QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(maskColor);
    // Measured after the possible shrinking, so the smaller text is centred too.
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    painter.drawText(QPointF(rect.center().x() - width / 2, baseline), text);
}

void drawDayOfWeekAndDate(QPainter& painter, const QRectF& base, double insetX,
                          const core::DateProviding& dateProvider) {
    const double fontSize = roundedToHalfPoint(base.height() * 0.6);
    // Spans the icon and both side margins, giving long weekday names the image's full width, and
    // starts one point above the image.
    const QRectF weekdayRect = base.translated(insetX, 0).adjusted(-insetX, -1, insetX, 1);
    drawWeekday(painter, weekdayRect, weekdayAbbreviation(dateProvider), fontSize);
    // For a height of 16 the day number starts at 8 + 1 - 2 = 7. Its rectangle has the same
    // horizontal centre as the weekday's.
    const QRectF dayRect = base.translated(insetX, base.height() * 0.5 + 1).adjusted(0, -2, 0, 2);
    drawText(painter, dayRect, formatted(QStringLiteral("d"), dateProvider), fontSize, QFont::Bold);
}

} // namespace

// For size 16 and text scaling 1.2 this gives an 18 by 16 base, a header of 3.6 and an inset of 3.
StatusItemIconFactory::Measures StatusItemIconFactory::measures(double size, double textScaling) {
    return {QRectF(0, 0, size + 2, size), textScaling * 3, roundedToHalfPoint(textScaling * 2.5)};
}

QImage StatusItemIconFactory::icon(double size, StatusItemIconStyle style, double textScaling,
                                   const core::DateProviding& dateProvider, double pixelRatio) {
    const Measures m = measures(size, textScaling);
    QSizeF imageSize = m.base.size();
    // The weekday style needs the side margins and one more point below: an 18 by 16 base with an
    // inset of 3 makes an image of 24 by 17.
    if (style == StatusItemIconStyle::dayOfWeek)
        imageSize = QSizeF(m.base.width() + 2 * m.insetX, m.base.height() + 1);
    QImage image = StatusItemCanvas::makeImage(imageSize, pixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (style) {
    case StatusItemIconStyle::calendar: {
        const QRectF body = drawRings(painter, m.base, m.headerHeight);
        drawLetterC(painter, body, cornerRadius, borderWidth, m.headerHeight);
        break;
    }
    case StatusItemIconStyle::date: {
        QPainterPath frame;
        frame.addRoundedRect(m.base, cornerRadius, cornerRadius);
        painter.save();
        // The clip also rounds the upper corners of the plain header rectangle filled below.
        painter.setClipPath(frame);
        // Only the inner half of the stroke lies inside the clip.
        painter.strokePath(frame, QPen(maskColor, borderWidth));
        painter.fillRect(QRectF(m.base.left(), m.base.top(), m.base.width(), m.headerHeight),
                         maskColor);
        // Ends the clip before the day number is drawn, so the frame does not cut the text.
        painter.restore();
        drawDate(painter, m.base, dateProvider);
        break;
    }
    case StatusItemIconStyle::dayOfWeek:
        drawDayOfWeekAndDate(painter, m.base, m.insetX, dateProvider);
        break;
    }
    return image;
}

} // namespace orvo::app
