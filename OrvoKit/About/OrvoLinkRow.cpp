/*
 * Draws a link as one wide button. The base class handles mouse, keyboard and the clicked signal;
 * the code here supplies the texts, the preferred size and the painting, both of the latter from
 * the same three measures so that they agree.
 */
#include "OrvoKit/About/OrvoLinkRow.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoRow.h"

#include <QPainter>

#include <algorithm>

namespace orvo::kit {

namespace {

constexpr int symbolSide = 15;
constexpr int arrowSide = 10;
constexpr int gap = 7;

} // namespace

// Reads link_ throughout, as the parameter has been moved from.
OrvoLinkRow::OrvoLinkRow(OrvoAboutInfo::Link link, QWidget* parent)
    : QAbstractButton(parent), link_(std::move(link)) {
    setText(link_.title);
    setAccessibleName(link_.title);
    setAccessibleDescription(link_.url.toString());
    setToolTip(link_.url.toString());
    setFont(OrvoRow::titleFont());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize OrvoLinkRow::sizeHint() const {
    // A title 80 wide gives 15 + 7 + 80 + 7 + 10 = 119. The height is that of the font, but at
    // least the symbol's 15.
    return {symbolSide + gap + fontMetrics().horizontalAdvance(text()) + gap + arrowSide,
            std::max(fontMetrics().height(), symbolSide)};
}

void OrvoLinkRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so a pressed row dims as a whole.
    if (isDown())
        painter.setOpacity(0.6);
    const QColor primary = OrvoSettingsMetrics::textPrimary().resolve(palette());
    const double middle = height() / 2.0;
    const QPixmap symbol = OrvoSymbols::pixmap(link_.systemImage, QSize(symbolSide, symbolSide),
                                               primary, devicePixelRatioF());
    // A missing symbol leaves its column empty, and the titles of all rows still line up.
    if (!symbol.isNull())
        painter.drawPixmap(QPointF(0, middle - symbolSide / 2.0), symbol);
    painter.setPen(primary);
    painter.setFont(font());
    const int textLeft = symbolSide + gap;
    // In a row 200 wide the title starts at 22 and gets 161, ending at 183, which leaves the gap
    // of 7 before the arrow at 190.
    painter.drawText(QRect(textLeft, 0, width() - textLeft - gap - arrowSide, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    const QPixmap arrow = OrvoSymbols::pixmap(
        QStringLiteral("arrow.up.right"), QSize(arrowSide, arrowSide),
        OrvoSettingsMetrics::textTertiary().resolve(palette()), devicePixelRatioF());
    painter.drawPixmap(QPointF(width() - arrowSide, middle - arrowSide / 2.0), arrow);
}

} // namespace orvo::kit
