#pragma once

#include "OrvoKit/Mascot/OrvitoMood.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace orvo::kit {

// What the figure is showing at one moment: its mood and dress, and how far each of its
// animations has gone (0 at rest, 1 at the other end; springs may pass beyond).
struct OrvitoFigureState {
    OrvitoMood mood = OrvitoMood::idle;
    double size = 16;
    bool resident = false;
    bool glow = false;
    bool hat = false;
    bool reduceMotion = false;
    double phase = 0;
    double blink = 0;
    double hop = 0;

    friend bool operator==(const OrvitoFigureState&, const OrvitoFigureState&) = default;
};

enum class OrvitoEyeKind {
    smile,   // a stroked arch
    closed,  // a thin flat capsule
    wide,    // a tall capsule: waiting, surprised
    regular, // an upright capsule
};

// Where every part of the figure goes for a state. Lengths are logical pixels; points are
// relative to the figure's centre, x to the right and y downwards; angles in degrees,
// clockwise. Eye positions are relative to the torso's centre, inside its transform.
struct OrvitoPose {
    double figureOffsetY = 0;

    struct Halo {
        bool shown = false;
        QSizeF size;
        QPointF center;
        double gradientRadius = 0;
        double scale = 1;
    } halo;

    struct Hands {
        bool shown = false;
        double diameter = 0;
        QPointF left;
        QPointF right;
        double leftOpacity = 1;
    } hands;

    struct Torso {
        QRectF rect;
        double radius = 0;
        QColor tint; // invalid when the mood has none
        double glowOpacity = 0;
        double glowRadius = 0;
        QSizeF scale{1, 1};
        double rotation = 0;
        QPointF anchor; // bottom centre: scaling and rotation turn about it
    } torso;

    struct Eyes {
        OrvitoEyeKind kind = OrvitoEyeKind::regular;
        QSizeF size;
        QPointF leftCenter;
        QPointF rightCenter;
        double verticalScale = 1;
        double lineWidth = 0;
    } eyes;

    struct Antenna {
        bool shown = false;
        QColor light;
        double tipDiameter = 0;
        QPointF tipCenter;
        double tipScale = 1;
        double glowRadius = 0;
        QSizeF stem;
        QPointF stemCenter;
        double rotation = 0;
        QPointF pivot;
    } antenna;

    struct Hat {
        bool shown = false;
        QRectF triangle;
        double pompomDiameter = 0;
        QPointF pompomCenter;
        double rotation = 0;
        QPointF pivot;
    } hat;

    struct Badge {
        bool shown = false;
        double side = 0;
        QPointF center;
        bool showsMark = false;
        double markPixelSize = 0;
    } badge;

    static OrvitoPose make(const OrvitoFigureState& state);

    // The colours the figure is drawn in.
    static QColor tint(OrvitoMood mood);
    static QColor antennaLight(OrvitoMood mood);
    static QColor eyeColor();
};

} // namespace orvo::kit
