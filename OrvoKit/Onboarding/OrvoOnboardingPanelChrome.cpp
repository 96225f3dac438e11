#include "OrvoKit/Onboarding/OrvoOnboardingPanelChrome.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Tokens/OrvoTheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvo::kit {

namespace {

QPainterPath chromePath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.topRight());
    path.lineTo(rect.right(), rect.bottom() - radius);
    path.arcTo(
        QRectF(rect.right() - 2 * radius, rect.bottom() - 2 * radius, 2 * radius, 2 * radius), 0,
        -90);
    path.lineTo(rect.left() + radius, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * radius, 2 * radius, 2 * radius), -90, -90);
    path.closeSubpath();
    return path;
}

} // namespace

OrvoOnboardingPanelChrome::OrvoOnboardingPanelChrome(QSize size, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    setFixedSize(size);
    setPalette(OrvoApplicationAppearance::palette(OrvoColorScheme::dark));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    // Only the vertical placement is fixed: the content gets the whole inner width, so rows
    // that stretch fill it, and content narrower than that keeps to the leading edge.
    if (content_)
        layout->addWidget(content_, 0, Qt::AlignTop);
    layout->addStretch(1);
}

void OrvoOnboardingPanelChrome::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(chromePath(QRectF(rect()), bottomRadius), OrvoTheme::panel());
}

} // namespace orvo::kit
