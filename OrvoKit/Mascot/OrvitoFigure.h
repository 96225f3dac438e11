#pragma once

#include "OrvoKit/Mascot/OrvitoPose.h"

#include <QObject>
#include <QPointF>

class QPainter;
class QSequentialAnimationGroup;
class QTimer;
class QVariantAnimation;

namespace orvo::kit {

class OrvoSpringAnimation;

// The mascot's drawing and its animations, for one mood. A new mood gets a new figure, so
// every animation starts from rest again. Used only by OrvitoView.
class OrvitoFigure : public QObject {
    Q_OBJECT
public:
    OrvitoFigure(const OrvitoFigureState& initial, QObject* parent = nullptr);
    ~OrvitoFigure() override;

    const OrvitoFigureState& state() const { return state_; }

    // The figure came on screen: unless motion is reduced, the mood starts swinging and the
    // glad moods hop once. The blink loop runs either way.
    void start();
    // The figure left the screen: everything stops and the eyes open.
    void stop();

    bool isPhaseAnimating() const;
    bool isHopping() const;
    bool isBlinkLoopRunning() const { return blinkLoopRunning_; }

    static void paint(QPainter& painter, const OrvitoFigureState& state, QPointF center);

Q_SIGNALS:
    void changed();

private:
    void startPhase();
    void startHop();
    void startBlinkLoop();
    void endBlinkLoop();
    void scheduleBlink();
    void blinkOnce();
    void setBlink(double blink);

    OrvitoFigureState state_;
    QSequentialAnimationGroup* phase_ = nullptr;
    OrvoSpringAnimation* hop_;
    QTimer* hopReturn_;
    QTimer* blinkTimer_;
    QTimer* blinkReopen_;
    QVariantAnimation* blinkAnimation_;
    bool blinkLoopRunning_ = false;
};

} // namespace orvo::kit
