/*
 * Draws a key combination as a row of rounded caps, one per piece of the text. The pieces are
 * split once, at construction; measuring and painting both walk them and take each width from
 * capWidth, so the size asked for matches what is drawn. That width depends on the widget's font,
 * which is therefore pinned to the caps' own size and weight and restored whenever a style changes
 * it.
 */
#include "Tivani/Settings/KeyCombo.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace orvo::app {
namespace {

constexpr int capSide = 20;
constexpr int capPadding = 2;
constexpr int capSpacing = 2;
constexpr double capRadius = 6;

// Keeps the family of the given font and sets the rest in pixels, as the cap's height is also in
// pixels.
QFont capFont(QFont font) {
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

KeyCombo::KeyCombo(const QString& text, QWidget* parent)
    : QWidget(parent), caps_(text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    setFont(capFont(font()));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// With a text 10 wide, 10 + 8 = 18 is below capSide, so the cap is 20 + 4 = 24 wide; with a text
// 26 wide it is 34 + 4 = 38.
int KeyCombo::capWidth(const QString& cap) const {
    // A word ("Ctrl") gets a little room inside its cap; an arrow fills a square one.
    return std::max(capSide, fontMetrics().horizontalAdvance(cap) + 8) + 2 * capPadding;
}

QSize KeyCombo::sizeHint() const {
    int width = 0;
    for (const QString& cap : caps_)
        width += capWidth(cap);
    // Gaps lie only between caps: widths 38, 38 and 24 give 100 + 2 * 2 = 104. Without the check,
    // an empty combination would get a width of -2.
    if (!caps_.isEmpty())
        width += capSpacing * static_cast<int>(caps_.size() - 1);
    return {width, capSide + 2};
}

void KeyCombo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Keep the caps' own font whatever the page's style sets.
        const QFont wanted = capFont(font());
        // setFont sends another FontChange, which comes back here; the comparison ends that loop,
        // because the second time the font is already the wanted one.
        if (font() != wanted)
            setFont(wanted);
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void KeyCombo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette colors = palette();
    const QColor fill = kit::OrvoSettingsMetrics::pickerPillFill().resolve(colors);
    const QColor border = kit::OrvoSettingsMetrics::rowBorder().resolve(colors);
    const QColor text = kit::OrvoSettingsMetrics::textPrimary().resolve(colors);
    // Centres the caps vertically: at the hinted height of 22 they start at 1, leaving a pixel
    // above and below.
    const int top = (height() - capSide) / 2;
    int left = 0;
    for (const QString& cap : caps_) {
        const QRectF box(left, top, capWidth(cap), capSide);
        QPainterPath shape;
        // The border sits inside the cap's shape.
        shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), capRadius, capRadius);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);
        painter.setPen(text);
        painter.drawText(box, Qt::AlignCenter, cap);
        // The same step as in sizeHint, so the last cap ends at the hinted width.
        left += static_cast<int>(box.width()) + capSpacing;
    }
}

} // namespace orvo::app
