/*
 * A timer moves a counter round eight spokes and repaints, and painting fades each spoke by how
 * many steps ago the counter passed it. The timer runs between the show and hide events, so a
 * hidden wheel causes no repaints.
 */
#include "Tivani/Agenda/BusyIndicator.h"

#include "OrvoKit/Motion/OrvoMotion.h"

#include "RoridoDizi/L10n.h"

#include <QPainter>

namespace orvo::app {
namespace {

constexpr int spokes = 8;

} // namespace

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    // Screen readers announce the wheel while it shows, as they do a busy indicator.
    setAccessibleName(core::L10n::text(QStringLiteral("Carregando"), QStringLiteral("Loading")));
    timer_.setInterval(90);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % spokes;
        update();
    });
}

void BusyIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!kit::OrvoMotion::reduceMotion())
        timer_.start();
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const QColor base = palette().color(QPalette::WindowText);
    const double radius = std::min(width(), height()) / 2.0;
    for (int i = 0; i < spokes; ++i) {
        QColor color = base;
        // Steps since the wheel passed this spoke; adding `spokes` keeps the remainder from going
        // negative. With step_ at 2, spoke 2 has age 0 and is opaque, spoke 1 has age 1, and spoke
        // 3 has age 7 and the lowest alpha, 0.2.
        const int age = (step_ - i + spokes) % spokes;
        color.setAlphaF(static_cast<float>(1.0 - 0.8 * age / (spokes - 1)));
        QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / spokes);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}

} // namespace orvo::app
