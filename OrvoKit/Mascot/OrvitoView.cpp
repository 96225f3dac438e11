/*
 * Hosts one replaceable figure in a fixed-size translucent widget and fades and scales it by a
 * spring-driven presence value. Changes in the figure or in the presence value request a repaint,
 * and painting reads both afresh. A new mood or dress replaces the figure, while show and hide
 * events start and stop its animations. A leave ends in `depart`, reached from the spring's
 * finished signal or, without an animation, directly.
 */
#include "OrvoKit/Mascot/OrvitoView.h"

#include "OrvoKit/Mascot/OrvitoFigure.h"
#include "OrvoKit/Mascot/OrvitoOverhang.h"
#include "OrvoKit/Motion/OrvoMotion.h"
#include "OrvoKit/Motion/OrvoSpringAnimation.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvo::kit {

namespace {

// Shared by all views in the process. It moves only through `blinkLoopStarted` and
// `blinkLoopEnded`, so a figure has to pair the two calls or the count drifts.
int liveLoops = 0;

// Beyond the layout frame: the halo at the sides and below, the hat and a hop above.
constexpr double sideMargin = 0.3;
constexpr double topMargin = 0.4;
constexpr double bottomMargin = 0.3;

} // namespace

OrvitoView::OrvitoView(OrvitoMood mood, double size, bool resident, bool glow, bool hat,
                       QWidget* parent)
    : QFrame(parent), mood_(mood), size_(size), resident_(resident), glow_(glow), hat_(hat),
      presence_(new OrvoSpringAnimation(1, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(canvasSize(size_));
    OrvitoOverhang::apply(this, overhang(size_));
    connect(presence_, &OrvoSpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The same signal ends an entrance and a leave; `presented_` tells them apart, so only a leave
    // hides the view.
    connect(presence_, &OrvoSpringAnimation::finished, this, [this] {
        if (!presented_)
            depart();
    });
    rebuild();
}

// The figure is created without a parent, so Qt's child cleanup would not free it.
OrvitoView::~OrvitoView() {
    delete figure_;
}

QSizeF OrvitoView::frame(double size) {
    return {1.75 * size, 1.42 * size};
}

QMarginsF OrvitoView::canvasMargins(double size) {
    return {sideMargin * size, topMargin * size, sideMargin * size, bottomMargin * size};
}

// Rounded up, so the margins are never cut short: at size 16 the exact 37.6 × 33.92 becomes 38 ×
// 34.
QSize OrvitoView::canvasSize(double size) {
    const QSizeF frameSize = frame(size);
    const QMarginsF margins = canvasMargins(size);
    return {static_cast<int>(std::ceil(frameSize.width() + margins.left() + margins.right())),
            static_cast<int>(std::ceil(frameSize.height() + margins.top() + margins.bottom()))};
}

// Rounds left, top and frame size, then gives right and bottom what remains, so the parts add up
// to the canvas exactly. At size 16 the frame is 28 × 23 and the margins are 5, 6, 5 and 5: 5 + 28
// + 5 = 38 and 6 + 23 + 5 = 34.
QMargins OrvitoView::overhang(double size) {
    const QSize canvas = canvasSize(size);
    const QSizeF frameSize = frame(size);
    const QMarginsF margins = canvasMargins(size);
    const double slackX = (canvas.width() - frameSize.width() - margins.left() - margins.right()) / 2;
    const double slackY =
        (canvas.height() - frameSize.height() - margins.top() - margins.bottom()) / 2;
    const int left = static_cast<int>(std::round(margins.left() + slackX));
    const int top = static_cast<int>(std::round(margins.top() + slackY));
    const int width = static_cast<int>(std::round(frameSize.width()));
    const int height = static_cast<int>(std::round(frameSize.height()));
    return {left, top, canvas.width() - left - width, canvas.height() - top - height};
}

QRectF OrvitoView::frameRect() const {
    const QSizeF frameSize = frame(size_);
    const QPointF center = figureCenter();
    return {center.x() - frameSize.width() / 2, center.y() - frameSize.height() / 2,
            frameSize.width(), frameSize.height()};
}

// The middle of the frame, not of the widget, since the top margin is larger than the bottom one:
// at size 16 it is (19, 17.8) in a canvas of 38 × 34.
QPointF OrvitoView::figureCenter() const {
    const QMarginsF margins = canvasMargins(size_);
    const QSizeF frameSize = frame(size_);
    const QSizeF exact(frameSize.width() + margins.left() + margins.right(),
                       frameSize.height() + margins.top() + margins.bottom());
    // The widget is whole pixels; the rounding is shared out evenly.
    const QPointF slack((width() - exact.width()) / 2, (height() - exact.height()) / 2);
    return QPointF(margins.left() + frameSize.width() / 2, margins.top() + frameSize.height() / 2) +
           slack;
}

int OrvitoView::liveBlinkLoops() {
    return liveLoops;
}

void OrvitoView::blinkLoopStarted() {
    ++liveLoops;
}

void OrvitoView::blinkLoopEnded() {
    --liveLoops;
}

// An unchanged mood returns early, because a rebuild would restart the running animations.
void OrvitoView::setMood(OrvitoMood mood) {
    if (mood == mood_)
        return;
    mood_ = mood;
    rebuild();
}

void OrvitoView::setDress(bool glow, bool hat) {
    if (glow == glow_ && hat == hat_)
        return;
    glow_ = glow;
    hat_ = hat;
    rebuild();
}

void OrvitoView::rebuild() {
    delete figure_;
    OrvitoFigureState initial;
    initial.mood = mood_;
    initial.size = size_;
    initial.resident = resident_;
    initial.glow = glow_;
    initial.hat = hat_;
    initial.reduceMotion = OrvoMotion::reduceMotion();
    figure_ = new OrvitoFigure(initial);
    connect(figure_, &OrvitoFigure::changed, this, qOverload<>(&QWidget::update));
    // A view already on screen gets no show event for the new figure, so it is started here; a
    // hidden view leaves that to `showEvent`.
    if (isVisible())
        figure_->start();
    update();
}

void OrvitoView::setTransition(double fromScale, QPointF unitAnchor) {
    fromScale_ = fromScale;
    unitAnchor_ = unitAnchor;
}

void OrvitoView::setPresented(bool presented, std::optional<OrvoSpring> animation) {
    // Set before the spring is touched, because `setValue` and `animateTo` can emit finished at
    // once and its handler reads this flag.
    presented_ = presented;
    if (presented) {
        // Stops what is left of a leave, so the entrance starts from exactly 0 at rest. Above 0 it
        // carries on from the current value and velocity.
        if (presence_->value() <= 0 && animation)
            presence_->setValue(0);
        show();
    }
    presence_->animateTo(presented ? 1 : 0, animation);
    // A jump from rest emits no finished signal, so an immediate leave is completed here.
    if (!presented && !animation)
        depart();
}

// Hides first, so that receivers of `departed` find the view already hidden.
void OrvitoView::depart() {
    hide();
    Q_EMIT departed();
}

OrvitoFigureState OrvitoView::figureState() const {
    return figure_->state();
}

bool OrvitoView::isPhaseAnimating() const {
    return figure_->isPhaseAnimating();
}

bool OrvitoView::isHopping() const {
    return figure_->isHopping();
}

bool OrvitoView::isBlinking() const {
    return figure_->isBlinkLoopRunning();
}

QSize OrvitoView::sizeHint() const {
    return canvasSize(size_);
}

void OrvitoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double presence = std::clamp(presence_->value(), 0.0, 1.0);
    if (presence <= 0)
        return;
    painter.setOpacity(presence);
    // Uses the unclamped value, so a spring's overshoot shows as growth while the opacity stays at
    // 1: from 0.3, a presence of 0.5 gives 0.65 and 1.05 gives 1.035.
    const double scale = fromScale_ + (1 - fromScale_) * presence_->value();
    if (scale != 1) {
        const QRectF frameArea = frameRect();
        const QPointF anchor(frameArea.left() + unitAnchor_.x() * frameArea.width(),
                             frameArea.top() + unitAnchor_.y() * frameArea.height());
        // Moving the anchor to the origin and back keeps that point still while the rest scales
        // around it.
        painter.translate(anchor);
        painter.scale(scale, scale);
        painter.translate(-anchor);
    }
    OrvitoFigure::paint(painter, figure_->state(), figureCenter());
}

void OrvitoView::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    figure_->start();
}

void OrvitoView::hideEvent(QHideEvent* event) {
    figure_->stop();
    QFrame::hideEvent(event);
}

} // namespace orvo::kit
