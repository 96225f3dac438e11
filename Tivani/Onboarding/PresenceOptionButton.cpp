/*
 * Paints a selectable card by hand: a rounded frame, a small drawing at the left, and a title with
 * a detail below it. Clicking comes from QAbstractButton, but the button never selects itself; its
 * owner calls setSelected() on both options to keep exactly one of them chosen, and that schedules
 * a repaint.
 */
#include "Tivani/Onboarding/PresenceOptionButton.h"

#include "OrvoKit/Tokens/OrvoTheme.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QPainter>
#include <QPainterPath>

namespace orvo::app {
namespace {

constexpr int inset = 10;
constexpr int iconSide = 18;
constexpr double cornerRadius = 10;

} // namespace

PresenceOptionButton::PresenceOptionButton(Place place, QString title, QString detail,
                                           QWidget* parent)
    : QAbstractButton(parent), place_(place), title_(std::move(title)), detail_(std::move(detail)) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(64);
    setAccessibleName(title_);
    setAccessibleDescription(detail_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PresenceOptionButton::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

QSize PresenceOptionButton::sizeHint() const {
    // At this size the text box is 174 wide and 72 high: 220 less 36 on the left and 10 on the
    // right, 92 less 10 above and below.
    return {220, 92};
}

void PresenceOptionButton::paintEvent(QPaintEvent*) {
    using kit::OrvoTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the 2 wide accent border reaches 1 beyond it; moving the
    // frame in by 1 keeps that border from being cut off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.fillPath(shape, OrvoTheme::surface());
    painter.setPen(selected_ ? QPen(OrvoTheme::accent(), 2) : QPen(OrvoTheme::surfaceRaised(), 1));
    painter.drawPath(shape);

    const QColor iconColor = selected_ ? OrvoTheme::accent() : OrvoTheme::textSecondary();
    paintPlace(painter, QRectF(inset, inset, iconSide, iconSide), iconColor);

    const int textLeft = inset + iconSide + 8;
    const QRect textBox(textLeft, inset, width() - textLeft - inset, height() - 2 * inset);
    painter.setPen(OrvoTheme::textPrimary());
    painter.setFont(kit::OrvoThemeFont::rowTitle());
    const QFontMetrics titleMetrics(painter.font());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title_);
    // Measured with the title's font, box and wrapping, so a title that breaks into two lines
    // pushes the detail down by both. The metrics must be taken before the font changes to the
    // detail's.
    const int titleHeight =
        titleMetrics.boundingRect(textBox, Qt::TextWordWrap, title_).height() + 2;
    painter.setPen(OrvoTheme::textDetail());
    painter.setFont(kit::OrvoThemeFont::rowDetail());
    painter.drawText(textBox.adjusted(0, titleHeight, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, detail_);
}

void PresenceOptionButton::paintPlace(QPainter& painter, QRectF box, const QColor& color) const {
    // Pen and brush change below; saving them keeps the caller's painter as it was.
    painter.save();
    painter.setPen(QPen(color, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(1, 2, -1, -2), 2.5, 2.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (place_ == Place::taskbar) {
        // A bar along the bottom edge holding a window.
        painter.drawRect(QRectF(box.left() + 1, box.bottom() - 6, box.width() - 2, 4));
    } else {
        // A bar along the top edge with one small icon at its end.
        painter.drawRect(QRectF(box.left() + 1, box.top() + 2, box.width() - 2, 3.5));
        // Draws the dot in the painter's background brush so it stands out from the bar. Its
        // centre, 3.75 below the top, is the middle of a bar that runs from 2 to 5.5.
        painter.setBrush(painter.background());
        painter.drawEllipse(QPointF(box.right() - 4, box.top() + 3.75), 1.2, 1.2);
    }
    painter.restore();
}

} // namespace orvo::app
