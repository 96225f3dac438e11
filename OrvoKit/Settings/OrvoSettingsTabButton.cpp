/*
 * Draws a checkable button with a symbol over a title and sizes it to fit both. The size hint and
 * the painting use the same constants, so a change to the spacing moves both together. Whether the
 * button is checked decides the highlight and the one colour shared by symbol and title.
 */
#include "OrvoKit/Settings/OrvoSettingsTabButton.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoTheme.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QPainter>

#include <algorithm>

namespace orvo::kit {

namespace {

constexpr int symbolSide = 22;
constexpr int verticalPadding = 6;
constexpr int horizontalPadding = 10;
constexpr int gap = 3;

} // namespace

OrvoSettingsTabButton::OrvoSettingsTabButton(const QString& title, const QString& symbolName,
                                             QWidget* parent)
    : QAbstractButton(parent), symbolName_(symbolName) {
    setText(title);
    setAccessibleName(title);
    setCheckable(true);
    // Buttons with the same parent exclude one another, so checking one tab unchecks the previous
    // one.
    setAutoExclusive(true);
    setFont(OrvoThemeFont::system(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The tab key can focus the button, but a click does not.
    setFocusPolicy(Qt::TabFocus);
}

bool OrvoSettingsTabButton::hasSymbol() const {
    return OrvoSymbols::contains(symbolName_);
}

// The fixed size policy makes this the actual size in a layout. A title 50 wide gives 50 + 20 =
// 70, while one 30 wide falls back to the minimum of 56. With a font height of 14, the height is 6
// + 22 + 3 + 14 + 6 = 51.
QSize OrvoSettingsTabButton::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {std::max(56, textWidth + 2 * horizontalPadding),
            verticalPadding + symbolSide + gap + fontMetrics().height() + verticalPadding};
}

void OrvoSettingsTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(OrvoSettingsMetrics::neutralButtonFill().resolve(palette()));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
    const QColor color = isChecked() ? OrvoTheme::controlAccent(palette())
                                     : OrvoSettingsMetrics::textSecondary().resolve(palette());
    const QPixmap symbol =
        OrvoSymbols::pixmap(symbolName_, QSize(symbolSide, symbolSide), color, devicePixelRatioF());
    // Without a symbol the title keeps its place, as its position does not depend on the pixmap.
    if (!symbol.isNull())
        painter.drawPixmap(QPointF((width() - symbolSide) / 2.0, verticalPadding), symbol);
    painter.setPen(color);
    painter.setFont(font());
    const QRect textRect(0, verticalPadding + symbolSide + gap, width(), fontMetrics().height());
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, text());
}

} // namespace orvo::kit
