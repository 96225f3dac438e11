/*
 * Works out where each part of the mascot goes, how large it is and which colour it takes, from
 * the state and the theme's colours alone. Lengths are shares of state.size, some with a floor
 * that keeps thin parts visible on a small figure. Movement comes from mixing a rest value and a
 * swung value by phase, blink or hop. Each place function fills its own part of the pose and reads
 * only the state, so their order in make() does not matter.
 */
#include "OrvoKit/Mascot/OrvitoPose.h"

#include "OrvoKit/Tokens/OrvoColor.h"
#include "OrvoKit/Tokens/OrvoTheme.h"

#include <algorithm>

namespace orvo::kit {

namespace {

using M = OrvitoMood;

// Progress is not clamped, so a spring that overshoots carries the value past its end: a hop of
// 1.1 lifts the figure by 0.22 of its size instead of 0.2.
double mix(double atRest, double swung, double progress) {
    return atRest + (swung - atRest) * progress;
}

QPointF mix(QPointF atRest, QPointF swung, double progress) {
    return atRest + (swung - atRest) * progress;
}

bool isOneOf(M mood, std::initializer_list<M> moods) {
    return std::find(moods.begin(), moods.end(), mood) != moods.end();
}

// The torso's sway, also followed by the antenna.
double swayAngle(const OrvitoFigureState& state) {
    if (state.mood == M::working)
        return mix(-3, 3, state.phase);
    // Upright is the middle of the swing, not its start: at phase 0 the body leans 7 degrees
    // anticlockwise, and it stays so when reduced motion keeps the phase at 0.
    if (state.mood == M::music)
        return mix(-7, 7, state.phase);
    return 0;
}

void placeHalo(OrvitoPose& pose, const OrvitoFigureState& state) {
    const double s = state.size;
    pose.halo.shown = state.glow;
    pose.halo.size = QSizeF(2.3 * s, 1.7 * s);
    pose.halo.center = QPointF(0, 0.12 * s);
    pose.halo.gradientRadius = 1.1 * s;
    // With reduced motion the phase stays at 0, which would leave the halo at its smallest, so the
    // full scale is used instead.
    pose.halo.scale = state.reduceMotion ? 1.0 : mix(0.92, 1.0, state.phase);
}

void placeHands(OrvitoPose& pose, const OrvitoFigureState& state) {
    const double s = state.size;
    auto& hands = pose.hands;
    hands.shown = isOneOf(state.mood, {M::working, M::done, M::music, M::waving});
    hands.diameter = 0.17 * s;
    const double rowY = 0.2 * s;
    // Comes to 0.675 s. The torso is 0.65 s wide on each side, so a hand's inner edge, at 0.59 s,
    // is tucked 0.06 s behind it.
    const double halfSpan = 1.18 * s / 2 + hands.diameter / 2;
    QPointF left(0, 0);
    QPointF right(0, 0);
    switch (state.mood) {
    case M::done:
        left = {0, -0.32 * s};
        right = {0, -0.34 * s};
        break;
    case M::working:
        // The hands swap heights: one rises from 0.04 s to -0.07 s while the other sinks the
        // opposite way.
        left = mix(QPointF(0, 0.04 * s), QPointF(0, -0.07 * s), state.phase);
        right = mix(QPointF(0, -0.07 * s), QPointF(0, 0.04 * s), state.phase);
        break;
    case M::waving:
        right = mix(QPointF(-0.04 * s, -0.34 * s), QPointF(0.08 * s, -0.34 * s), state.phase);
        // Only the right hand waves; the left one is still placed but drawn fully transparent.
        hands.leftOpacity = 0;
        break;
    default:
        break;
    }
    hands.left = QPointF(-halfSpan, rowY) + left;
    hands.right = QPointF(halfSpan, rowY) + right;
}

QPointF eyeOffset(const OrvitoFigureState& state) {
    const double s = state.size;
    switch (state.mood) {
    case M::thinking:
        return mix(QPointF(-0.07 * s, -0.05 * s), QPointF(0.07 * s, -0.05 * s), state.phase);
    case M::working:
        return {0, 0.03 * s};
    case M::looking:
        return {0.08 * s, -0.03 * s};
    default:
        return {0, 0};
    }
}

void placeEyes(OrvitoPose& pose, const OrvitoFigureState& state) {
    const double s = state.size;
    auto& eyes = pose.eyes;
    if (isOneOf(state.mood, {M::done, M::happy, M::music})) {
        eyes.kind = OrvitoEyeKind::smile;
        eyes.size = QSizeF(0.17 * s, 0.08 * s);
        eyes.lineWidth = std::max(0.065 * s, 1.0);
    } else if (state.mood == M::sleeping) {
        eyes.kind = OrvitoEyeKind::closed;
        eyes.size = QSizeF(0.16 * s, std::max(0.045 * s, 1.0));
    } else if (isOneOf(state.mood, {M::waiting, M::surprised})) {
        eyes.kind = OrvitoEyeKind::wide;
        eyes.size = QSizeF(0.14 * s, 0.25 * s);
    } else {
        eyes.kind = OrvitoEyeKind::regular;
        eyes.size = QSizeF(0.115 * s, 0.2 * s);
    }
    // Smiling and closed eyes keep their height whatever the blink value says.
    const bool canBlink = eyes.kind == OrvitoEyeKind::wide || eyes.kind == OrvitoEyeKind::regular;
    // A shut eye keeps 12% of its height, so it shows as a thin line and does not vanish.
    eyes.verticalScale = canBlink ? mix(1.0, 0.12, state.blink) : 1.0;
    const QPointF offset = eyeOffset(state) + QPointF(0, -0.1 * s);
    // The gap between the inner edges is 0.24 s for every kind of eye, so wider eyes move their
    // centres outwards: 0.1775 s for regular ones, 0.205 s for smiling ones.
    const double halfSpan = 0.24 * s / 2 + eyes.size.width() / 2;
    eyes.leftCenter = QPointF(-halfSpan, 0) + offset;
    eyes.rightCenter = QPointF(halfSpan, 0) + offset;
}

void placeTorso(OrvitoPose& pose, const OrvitoFigureState& state) {
    const double s = state.size;
    auto& torso = pose.torso;
    // Spans -0.34 s to 0.66 s vertically, because the torso's centre lies 0.16 s below the
    // figure's. The antenna and the hat repeat 0.16 s - 0.5 s to find this top edge, so change
    // them together.
    torso.rect = QRectF(-0.65 * s, 0.16 * s - 0.5 * s, 1.3 * s, 1.0 * s);
    torso.radius = 0.42 * s;
    torso.tint = OrvitoPose::tint(state.mood);
    torso.glowOpacity = state.resident ? 0.0 : 0.18;
    torso.glowRadius = 0.3 * s;
    // A surprised figure swells in both directions; the others grow taller and narrower as they
    // leap.
    const QSizeF hopScale = state.mood == M::surprised ? QSizeF(1.08, 1.08) : QSizeF(0.94, 1.07);
    torso.scale =
        QSizeF(mix(1.0, hopScale.width(), state.hop), mix(1.0, hopScale.height(), state.hop));
    torso.rotation = swayAngle(state);
    // With the bottom edge fixed, a stretch grows upwards only.
    torso.anchor = QPointF(0, torso.rect.bottom());
}

void placeAntenna(OrvitoPose& pose, const OrvitoFigureState& state) {
    const double s = state.size;
    auto& antenna = pose.antenna;
    antenna.shown = !state.hat;
    antenna.light = OrvitoPose::antennaLight(state.mood);
    antenna.tipDiameter = std::max(0.15 * s, 2.5);
    antenna.glowRadius = 0.12 * s;
    const bool pulses = isOneOf(state.mood, {M::thinking, M::working});
    antenna.tipScale = pulses ? mix(1.0, 1.3, state.phase) : 1.0;
    antenna.stem = QSizeF(std::max(0.04 * s, 1.0), 0.17 * s);
    // The tip sits on the stem as one column. For s = 100 it is 32 high with its top at -64, so
    // the stem ends at -32, just inside the torso, whose top is at -34.
    const double columnWidth = std::max(antenna.tipDiameter, antenna.stem.width());
    const double columnHeight = antenna.tipDiameter + antenna.stem.height();
    const QPointF columnCenter(0, 0.16 * s - 0.5 * s - 0.14 * s);
    const QPointF columnTopLeft = columnCenter - QPointF(columnWidth / 2, columnHeight / 2);
    antenna.tipCenter = QPointF(0, columnTopLeft.y() + antenna.tipDiameter / 2);
    antenna.stemCenter =
        QPointF(0, columnTopLeft.y() + antenna.tipDiameter + antenna.stem.height() / 2);
    antenna.rotation = swayAngle(state);
    // The pivot lies 2.6 column heights below the column's top, well inside the torso: at y = 19.2
    // for s = 100.
    antenna.pivot = columnTopLeft + QPointF(0.5 * columnWidth, 2.6 * columnHeight);
}

void placeHat(OrvitoPose& pose, const OrvitoFigureState& state) {
    const double s = state.size;
    auto& hat = pose.hat;
    hat.shown = state.hat;
    const double side = 0.5 * s;
    // The hat's base ends at -0.29 s, 0.05 s below the torso's top edge, so no gap shows under the
    // tilted hat.
    const QPointF center(0, 0.16 * s - 0.5 * s - 0.2 * s);
    hat.triangle = QRectF(center.x() - side / 2, center.y() - side / 2, side, side);
    hat.pompomDiameter = 0.13 * s;
    hat.pompomCenter = QPointF(0, hat.triangle.top() + hat.pompomDiameter / 2 - 0.05 * s);
    hat.rotation = 14;
    hat.pivot = QPointF(0, hat.triangle.bottom());
}

void placeBadge(OrvitoPose& pose, const OrvitoFigureState& state) {
    const double s = state.size;
    auto& badge = pose.badge;
    badge.shown = state.mood == M::waiting;
    badge.side = std::max(0.36 * s, 5.0);
    badge.center = QPointF(-0.66 * s, -0.36 * s);
    // Below this size the badge is a plain dot.
    badge.showsMark = s >= 18;
    badge.markPixelSize = 0.27 * s;
}

double figureOffset(const OrvitoFigureState& state) {
    const double s = state.size;
    const double resting = state.mood == M::waiting ? mix(0, -0.12 * s, state.phase) : 0.0;
    // The hop starts from wherever the bobbing is and replaces it, so at hop 1 the lift is 0.2 s
    // and not the sum of both.
    return mix(resting, -0.2 * s, state.hop);
}

} // namespace

OrvitoPose OrvitoPose::make(const OrvitoFigureState& state) {
    OrvitoPose pose;
    pose.figureOffsetY = figureOffset(state);
    placeHalo(pose, state);
    placeHands(pose, state);
    placeTorso(pose, state);
    placeEyes(pose, state);
    placeAntenna(pose, state);
    placeHat(pose, state);
    placeBadge(pose, state);
    return pose;
}

QColor OrvitoPose::tint(OrvitoMood mood) {
    switch (mood) {
    case M::thinking:
    case M::working:
    case M::looking:
        return OrvoTheme::accent();
    case M::waiting:
    case M::surprised:
        return OrvoTheme::orange();
    case M::done:
    case M::happy:
    case M::waving:
        return OrvoTheme::statusGranted();
    // Idle, music and sleeping get an invalid colour, which paintTorso() takes as no tint.
    default:
        return {};
    }
}

QColor OrvitoPose::antennaLight(OrvitoMood mood) {
    switch (mood) {
    case M::idle:
        return OrvoColor::white(1, 0.55);
    case M::thinking:
    case M::working:
    case M::looking:
        return OrvoTheme::accent();
    case M::waiting:
    case M::surprised:
        return OrvoTheme::orange();
    case M::done:
    case M::happy:
    case M::waving:
        return OrvoTheme::statusGranted();
    case M::music:
        return QColor::fromRgbF(1.0f, 111.0f / 255, 181.0f / 255);
    case M::sleeping:
        return OrvoColor::white(1, 0.3);
    }
    // Reached only by a value outside the enumeration, since the switch names every mood.
    return OrvoColor::white(1, 0.55);
}

QColor OrvitoPose::eyeColor() {
    return OrvoColor::white(0.07);
}

} // namespace orvo::kit
