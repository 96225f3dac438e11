/*
 * Draws the mascot and runs its movement. The animations and timers change only three numbers in
 * state_ (phase, blink and hop) and emit changed(), while paint() turns a whole state into an
 * OrvitoPose and draws that, so drawing needs no running figure. start() sets off a swing that
 * repeats, a single hop and a blink loop that re-arms itself; stop() halts them. The blink loop
 * reports its start and end to OrvitoView once each, and the destructor ends a loop that is still
 * running so that the two reports stay paired.
 */
#include "OrvoKit/Mascot/OrvitoFigure.h"

#include "OrvoKit/Mascot/OrvitoShapes.h"
#include "OrvoKit/Mascot/OrvitoView.h"
#include "OrvoKit/Motion/OrvoSpringAnimation.h"
#include "OrvoKit/Tokens/OrvoColor.h"
#include "OrvoKit/Tokens/OrvoTheme.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVariantAnimation>

#include <optional>

namespace orvo::kit {

namespace {

using M = OrvitoMood;

constexpr int blinkCloseMilliseconds = 70;
// Counted from the start of the closing, not from its end: the lids take 70 ms to close, stay shut
// for about 40 ms, then take 70 ms to open again.
constexpr int blinkHoldMilliseconds = 110;
// Also counted from the start of the hop, so the way down begins after 160 ms however far the
// upward spring has got.
constexpr int hopHoldMilliseconds = 160;
constexpr OrvoSpring hopUp{0.22, 0.6, 0};
constexpr OrvoSpring hopDown{0.38, 0.45, 0};

QEasingCurve bezier(QPointF first, QPointF second) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The last segment of an easing curve has to end at (1, 1), so only the two control points
    // vary.
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

QEasingCurve easeInOut() {
    return bezier(QPointF(0.42, 0), QPointF(0.58, 1));
}

QEasingCurve easeOut() {
    return bezier(QPointF(0, 0), QPointF(0.58, 1));
}

struct PhaseCurve {
    QEasingCurve easing;
    int milliseconds;
};

// Gives the easing and the length of one swing, which is half of the full movement: thinking takes
// 1100 ms each way, 2200 ms in all. The moods listed are the same five that loops() names, so keep
// the two in step. With no value, startPhase() leaves the phase at 0.
std::optional<PhaseCurve> phaseCurve(const OrvitoFigureState& state) {
    switch (state.mood) {
    case M::thinking:
        return PhaseCurve{easeInOut(), 1100};
    case M::working:
        return PhaseCurve{easeInOut(), 340};
    case M::waiting:
        return PhaseCurve{easeOut(), 550};
    case M::music:
        return PhaseCurve{easeInOut(), 450};
    case M::waving:
        return PhaseCurve{easeInOut(), 320};
    // Mood comes before glow: a waiting figure with a halo swings at 550 ms and its halo breathes
    // at that pace, since both read the same phase.
    default:
        // The halo breathes.
        if (state.glow)
            return PhaseCurve{easeInOut(), 1600};
        return std::nullopt;
    }
}

bool hops(M mood) {
    return mood == M::done || mood == M::happy || mood == M::surprised || mood == M::waving;
}

// Multiplies the alpha the colour already has instead of replacing it, so a colour at 0.5 faded by
// 0.5 ends at 0.25.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(static_cast<double>(color.alphaF()) * alpha));
    return color;
}

// A soft light around a shape: copies of it, each a little larger and fainter.
void paintGlow(QPainter& painter, const QPainterPath& shape, const QColor& color, double radius) {
    constexpr int layers = 6;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int layer = layers; layer >= 1; --layer) {
        // A stroke lies half outside the outline, so the widest one, 2 * radius, reaches exactly
        // radius beyond the shape. Widest goes first: layer 6 has an alpha factor of about 0.04
        // and layer 1, a sixth as wide, about 0.27. The overlapping strokes add up towards the
        // edge.
        const double width = 2 * radius * layer / layers;
        painter.setPen(QPen(withAlpha(color, 1.6 / layers * (1.0 - (layer - 1.0) / layers)), width,
                            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(shape);
    }
    painter.restore();
}

void paintHalo(QPainter& painter, const OrvitoPose::Halo& halo) {
    if (!halo.shown)
        return;
    painter.save();
    // Moving and scaling the painter, not the numbers, makes the gradient and the ellipse breathe
    // together about the halo's centre.
    painter.translate(halo.center);
    painter.scale(halo.scale, halo.scale);
    QRadialGradient gradient(QPointF(0, 0), halo.gradientRadius);
    gradient.setColorAt(0, withAlpha(OrvoTheme::statusGranted(), 0.5));
    gradient.setColorAt(1, withAlpha(OrvoTheme::statusGranted(), 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QPointF(0, 0), halo.size.width() / 2, halo.size.height() / 2);
    painter.restore();
}

void paintHands(QPainter& painter, const OrvitoPose::Hands& hands) {
    if (!hands.shown)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double radius = hands.diameter / 2;
    // Multiplied into the current opacity so that a fade set by the caller still counts. The
    // restore below ends it before the right hand is drawn.
    painter.setOpacity(painter.opacity() * hands.leftOpacity);
    painter.drawEllipse(hands.left, radius, radius);
    painter.restore();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(hands.right, radius, radius);
    painter.restore();
}

// Expects the painter's origin at the torso's centre, which paintTorso() arranges.
void paintEyes(QPainter& painter, const OrvitoPose::Eyes& eyes) {
    for (const QPointF center : {eyes.leftCenter, eyes.rightCenter}) {
        const QRectF frame(center.x() - eyes.size.width() / 2, center.y() - eyes.size.height() / 2,
                           eyes.size.width(), eyes.size.height());
        painter.save();
        if (eyes.kind == OrvitoEyeKind::smile) {
            painter.setBrush(Qt::NoBrush);
            QPen pen(OrvitoPose::eyeColor(), eyes.lineWidth, Qt::SolidLine, Qt::RoundCap,
                     Qt::MiterJoin);
            pen.setMiterLimit(10);
            painter.setPen(pen);
            painter.drawPath(OrvitoShapes::eyeArc(frame));
        } else {
            // Squeezes the eye towards its own centre. Without the two translations the scale
            // would also pull the eye towards the torso's centre as it closes.
            painter.translate(center);
            painter.scale(1, eyes.verticalScale);
            painter.translate(-center);
            painter.setPen(Qt::NoPen);
            painter.setBrush(OrvitoPose::eyeColor());
            // Half the shorter side gives fully round ends whether the capsule stands, as regular
            // and wide eyes do, or lies flat, as closed ones do.
            const double radius = std::min(frame.width(), frame.height()) / 2;
            painter.drawRoundedRect(frame, radius, radius);
        }
        painter.restore();
    }
}

// Painter calls act on a point in reverse order: it is scaled first, along the shape's own axes,
// then rotated, with the anchor staying put. Swapping rotate and scale would skew a shape that is
// stretched and tilted at once.
void transformAbout(QPainter& painter, QPointF anchor, QSizeF scale, double rotation) {
    painter.translate(anchor);
    painter.rotate(rotation);
    painter.scale(scale.width(), scale.height());
    painter.translate(-anchor);
}

void paintTorso(QPainter& painter, const OrvitoPose& pose) {
    const auto& torso = pose.torso;
    painter.save();
    transformAbout(painter, torso.anchor, torso.scale, torso.rotation);
    // The glow goes down before the body, which then covers the half of each stroke that falls
    // inside the outline.
    QPainterPath body;
    body.addRoundedRect(torso.rect, torso.radius, torso.radius);
    if (torso.glowOpacity > 0)
        paintGlow(painter, body, OrvoColor::white(1, torso.glowOpacity), torso.glowRadius);

    // Both gradients start at the middle and keep their first colour above it, so the upper half
    // stays plain white and the shade and tint build up only towards the bottom.
    const QPointF middle = torso.rect.center();
    const QPointF bottom(middle.x(), torso.rect.bottom());
    QLinearGradient shade(middle, bottom);
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(1, OrvoColor::white(0.91));
    painter.fillPath(body, shade);
    if (torso.tint.isValid()) {
        QLinearGradient tint(middle, bottom);
        tint.setColorAt(0, withAlpha(torso.tint, 0));
        tint.setColorAt(1, withAlpha(torso.tint, 0.5));
        painter.fillPath(body, tint);
    }
    // Still inside the torso's transform, so the eyes stretch and tilt with the body.
    painter.translate(middle);
    paintEyes(painter, pose.eyes);
    painter.restore();
}

void paintAntenna(QPainter& painter, const OrvitoPose::Antenna& antenna) {
    if (!antenna.shown)
        return;
    painter.save();
    transformAbout(painter, antenna.pivot, QSizeF(1, 1), antenna.rotation);
    painter.setPen(Qt::NoPen);
    const QRectF stem(antenna.stemCenter.x() - antenna.stem.width() / 2,
                      antenna.stemCenter.y() - antenna.stem.height() / 2, antenna.stem.width(),
                      antenna.stem.height());
    painter.setBrush(OrvoColor::white(1, 0.75));
    painter.drawRoundedRect(stem, stem.width() / 2, stem.width() / 2);

    const double radius = antenna.tipDiameter / 2 * antenna.tipScale;
    QRadialGradient light(antenna.tipCenter, radius + antenna.glowRadius);
    // The glow keeps one strength from the centre to the tip's edge, then fades to nothing. With a
    // size of 16 and an unscaled tip, radius is 1.25 and glowRadius 1.92, which puts this stop at
    // about 0.39. The solid tip is drawn over the even part afterwards.
    light.setColorAt(radius / (radius + antenna.glowRadius), withAlpha(antenna.light, 0.9 * 0.6));
    light.setColorAt(1, withAlpha(antenna.light, 0));
    painter.setBrush(light);
    painter.drawEllipse(antenna.tipCenter, radius + antenna.glowRadius,
                        radius + antenna.glowRadius);
    painter.setBrush(antenna.light);
    painter.drawEllipse(antenna.tipCenter, radius, radius);
    painter.restore();
}

void paintHat(QPainter& painter, const OrvitoPose::Hat& hat) {
    if (!hat.shown)
        return;
    painter.save();
    transformAbout(painter, hat.pivot, QSizeF(1, 1), hat.rotation);
    QLinearGradient stripes(hat.triangle.topLeft(), hat.triangle.bottomLeft());
    stripes.setColorAt(0, QColor(31, 181, 115));
    stripes.setColorAt(0.5, QColor(46, 159, 216));
    stripes.setColorAt(1, QColor(31, 95, 191));
    painter.fillPath(OrvitoShapes::triangle(hat.triangle), stripes);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 10));
    // Drawn after the triangle because the pompom overlaps its point.
    painter.drawEllipse(hat.pompomCenter, hat.pompomDiameter / 2, hat.pompomDiameter / 2);
    painter.restore();
}

void paintBadge(QPainter& painter, const OrvitoPose::Badge& badge) {
    if (!badge.shown)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(OrvoTheme::orange());
    const double radius = badge.side / 2;
    painter.drawEllipse(badge.center, radius, radius);
    if (badge.showsMark) {
        // The size is rounded to a whole number and kept at 1 or more: a figure of size 18 asks
        // for 4.86 and gets 5.
        QFont font = OrvoThemeFont::system(
            std::max(1, static_cast<int>(std::lround(badge.markPixelSize))), QFont::Black);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(badge.center.x() - radius, badge.center.y() - radius, badge.side, badge.side),
            Qt::AlignCenter, QStringLiteral("!"));
    }
    painter.restore();
}

} // namespace

OrvitoFigure::OrvitoFigure(const OrvitoFigureState& initial, QObject* parent)
    : QObject(parent), state_(initial), hop_(new OrvoSpringAnimation(0, this)),
      hopReturn_(new QTimer(this)), blinkTimer_(new QTimer(this)), blinkReopen_(new QTimer(this)),
      blinkAnimation_(new QVariantAnimation(this)) {
    // Whatever progress the given state carries is dropped, so the figure shows its rest pose
    // until start() is called.
    state_.phase = 0;
    state_.blink = 0;
    state_.hop = 0;
    connect(hop_, &OrvoSpringAnimation::valueChanged, this, [this](double value) {
        state_.hop = value;
        Q_EMIT changed();
    });
    hopReturn_->setSingleShot(true);
    hopReturn_->setInterval(hopHoldMilliseconds);
    connect(hopReturn_, &QTimer::timeout, this, [this] { hop_->animateTo(0, hopDown); });

    // Single shot, because each round needs a new random delay; scheduleBlink() starts it again.
    blinkTimer_->setSingleShot(true);
    connect(blinkTimer_, &QTimer::timeout, this, &OrvitoFigure::blinkOnce);
    blinkReopen_->setSingleShot(true);
    blinkReopen_->setInterval(blinkHoldMilliseconds);
    connect(blinkReopen_, &QTimer::timeout, this, [this] {
        blinkAnimation_->setStartValue(1.0);
        blinkAnimation_->setEndValue(0.0);
        blinkAnimation_->start();
        // The next delay runs from the moment the eyes begin to open. Without this call the figure
        // would blink only once.
        scheduleBlink();
    });
    blinkAnimation_->setDuration(blinkCloseMilliseconds);
    blinkAnimation_->setEasingCurve(easeInOut());
    connect(blinkAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setBlink(value.toDouble()); });
}

OrvitoFigure::~OrvitoFigure() {
    endBlinkLoop();
}

// Calling this on a running figure leaves the swing and the blink loop as they are but sets off
// the hop again.
void OrvitoFigure::start() {
    if (!state_.reduceMotion) {
        startPhase();
        startHop();
    }
    startBlinkLoop();
}

void OrvitoFigure::stop() {
    // phase_ stays null for a figure whose mood has no swing or whose motion is reduced.
    if (phase_)
        phase_->stop();
    // A pending return has to be cancelled too, or it would start the downward spring after the
    // figure has stopped.
    hopReturn_->stop();
    hop_->setValue(0);
    endBlinkLoop();
}

bool OrvitoFigure::isPhaseAnimating() const {
    return phase_ && phase_->state() == QAbstractAnimation::Running;
}

bool OrvitoFigure::isHopping() const {
    // The timer counts as hopping, so the hop is not reported over while the way down is still to
    // come.
    return hop_->isRunning() || hopReturn_->isActive();
}

void OrvitoFigure::startPhase() {
    const std::optional<PhaseCurve> curve = phaseCurve(state_);
    if (!curve)
        return;
    // The group is built once and reused by later starts. That works because the mood and glow
    // that chose the curve do not change during the figure's life.
    if (!phase_) {
        phase_ = new QSequentialAnimationGroup(this);
        // One swing out and one back form a round, so the endless loop joins without a jump: the
        // phase ends at 0, where it begins again.
        for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}}) {
            auto* swing = new QVariantAnimation(phase_);
            swing->setStartValue(from);
            swing->setEndValue(to);
            swing->setDuration(curve->milliseconds);
            swing->setEasingCurve(curve->easing);
            connect(swing, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                state_.phase = value.toDouble();
                Q_EMIT changed();
            });
            phase_->addAnimation(swing);
        }
        phase_->setLoopCount(-1);
    }
    phase_->start();
}

void OrvitoFigure::startHop() {
    if (!hops(state_.mood))
        return;
    hop_->animateTo(1, hopUp);
    hopReturn_->start();
}

void OrvitoFigure::startBlinkLoop() {
    if (blinkLoopRunning_)
        return;
    // Set before scheduleBlink(), which does nothing while the flag is false.
    blinkLoopRunning_ = true;
    OrvitoView::blinkLoopStarted();
    scheduleBlink();
}

void OrvitoFigure::endBlinkLoop() {
    if (!blinkLoopRunning_)
        return;
    // Cleared first so that nothing can schedule another blink while the loop is being taken down.
    blinkLoopRunning_ = false;
    blinkTimer_->stop();
    blinkReopen_->stop();
    blinkAnimation_->stop();
    // Comes after the animation has stopped, so no later frame can close the eyes again.
    setBlink(0);
    OrvitoView::blinkLoopEnded();
}

void OrvitoFigure::scheduleBlink() {
    if (!blinkLoopRunning_)
        return;
    // The upper bound is exclusive, giving a delay of 2500 to 5500 ms.
    blinkTimer_->start(QRandomGenerator::global()->bounded(2500, 5501));
}

void OrvitoFigure::blinkOnce() {
    // Moods that do not blink keep the timer going and merely skip their turn.
    if (!blinks(state_.mood)) {
        scheduleBlink();
        return;
    }
    blinkAnimation_->setStartValue(0.0);
    blinkAnimation_->setEndValue(1.0);
    blinkAnimation_->start();
    blinkReopen_->start();
}

void OrvitoFigure::setBlink(double blink) {
    // An unchanged value emits nothing, which spares listeners a needless update.
    if (state_.blink == blink)
        return;
    state_.blink = blink;
    Q_EMIT changed();
}

// Draws from back to front: the hands come before the torso, which hides their inner edges, and
// the badge lies on top. The offset moves every part, halo included. The outer save and restore
// give the caller back its transform and render hints.
void OrvitoFigure::paint(QPainter& painter, const OrvitoFigureState& state, QPointF center) {
    const OrvitoPose pose = OrvitoPose::make(state);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(center + QPointF(0, pose.figureOffsetY));
    paintHalo(painter, pose.halo);
    paintHands(painter, pose.hands);
    paintTorso(painter, pose);
    paintHat(painter, pose.hat);
    paintAntenna(painter, pose.antenna);
    paintBadge(painter, pose.badge);
    painter.restore();
}

} // namespace orvo::kit
