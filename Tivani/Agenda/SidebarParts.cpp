/*
 * Provides the sidebar's painted pieces: a section heading, a folding header and a calendar line
 * with a check box. The two buttons paint themselves from their current state and differ in who
 * changes it. The header flips its own state on a click and announces it with a signal, while the
 * calendar line just runs its callback and waits for setOn(). Both elide their text to the width
 * left beside their symbol.
 */
#include "Tivani/Agenda/SidebarParts.h"

#include "Tivani/MonthGrid/GridColor.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "RoridoDizi/L10n.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TextCase.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace orvo::app {
namespace {

QColor secondary(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.55F);
    return color;
}

QFont pixelFont(QFont font, int size, QFont::Weight weight) {
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

} // namespace

SectionTitle::SectionTitle(const QString& text, QWidget* parent)
    : QLabel(platform::uppercased(text, platform::Locale::current()), parent) {
    setTextFormat(Qt::PlainText);
    setFont(pixelFont(font(), 10, QFont::DemiBold));
    QPalette colors = palette();
    // The faded colour is derived from the palette's own text colour, so the heading keeps to the
    // theme it was built under.
    colors.setColor(QPalette::WindowText, secondary(colors));
    setPalette(colors);
}

CollapsibleHeader::CollapsibleHeader(const QString& title, bool isExpanded, QWidget* parent)
    : QAbstractButton(parent), isExpanded_(isExpanded) {
    setText(title);
    setAccessibleName(title);
    setFont(pixelFont(font(), 11, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateTooltip();
    // The click goes through setExpanded(), so user and program changes share one path for
    // tooltip, repaint and signal.
    connect(this, &QAbstractButton::clicked, this, [this] { setExpanded(!isExpanded_); });
}

// An unchanged value returns before the signal, so a listener that calls back with the same value
// starts no loop.
void CollapsibleHeader::setExpanded(bool expanded) {
    if (expanded == isExpanded_)
        return;
    isExpanded_ = expanded;
    updateTooltip();
    update();
    Q_EMIT expandedChanged(expanded);
}

void CollapsibleHeader::updateTooltip() {
    using core::L10n;
    setToolTip(isExpanded_ ? L10n::text(QStringLiteral("Recolher calendários"), QStringLiteral("Collapse calendars"))
                           : L10n::text(QStringLiteral("Mostrar calendários"), QStringLiteral("Show calendars")));
}

QSize CollapsibleHeader::sizeHint() const {
    // Of the 24 extra, 16 are the strip paintEvent() keeps free for the chevron; the other 8 are
    // slack.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 24, QFontMetrics(font()).height() + 4};
}

void CollapsibleHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(0, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width() - 16));
    const QPixmap chevron = kit::OrvoSymbols::pixmap(
        QStringLiteral("chevron.forward"), QSize(9, 9), secondary(palette()), devicePixelRatioF());
    // The origin moves to the chevron's centre so that the rotation turns it in place: the 9 px
    // symbol then spans 2 to 11 px from the right edge, inside the 16 px kept free. A quarter turn
    // clockwise takes it from right to down.
    painter.translate(width() - 6.5, height() / 2.0);
    if (isExpanded_)
        painter.rotate(90);
    painter.drawPixmap(QPointF(-4.5, -4.5), chevron);
}

CalendarToggleRow::CalendarToggleRow(core::CalendarModel calendar, bool isOn,
                                     std::function<void()> toggle, QWidget* parent)
    : QAbstractButton(parent), calendar_(std::move(calendar)) {
    // Checkable just to hold the on state: nextCheckState() is empty, so a click leaves it alone
    // and the box changes when setOn() is called.
    setCheckable(true);
    setChecked(isOn);
    // Read from calendar_, since the parameter has been moved from.
    setText(calendar_.title);
    setAccessibleName(calendar_.title);
    setFont(pixelFont(font(), 12, QFont::Normal));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] {
        if (toggle)
            toggle();
    });
}

QSize CalendarToggleRow::sizeHint() const {
    return {13 + 8 + QFontMetrics(font()).horizontalAdvance(text()), std::max(18, QFontMetrics(font()).height() + 2)};
}

void CalendarToggleRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = GridColor::of(calendar_.colorValue).resolved(palette());
    // Inset by half the 1.5 px pen, so the stroked outline measures 11.5 + 1.5 = 13, the box width
    // that sizeHint() and the text offset count on.
    const QRectF box(0.75, (height() - 13) / 2.0 + 0.75, 11.5, 11.5);
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    if (isOn())
        painter.fillPath(path, color);
    // Stroked in both states; with no brush set, an unchecked box stays hollow.
    painter.setPen(QPen(color, 1.5));
    painter.drawPath(path);
    if (isOn()) {
        const QPixmap check = kit::OrvoSymbols::pixmap(QStringLiteral("checkmark"), QSize(10, 10),
                                                       Qt::white, devicePixelRatioF());
        painter.drawPixmap(QPointF(box.center().x() - 5, box.center().y() - 5), check);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // The text starts after the 13 px box and a gap of 8.
    const QRect textRect = rect().adjusted(13 + 8, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font()).elidedText(text(), Qt::ElideRight, textRect.width()));
}

} // namespace orvo::app
