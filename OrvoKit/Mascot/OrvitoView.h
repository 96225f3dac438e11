#pragma once

#include "OrvoKit/Mascot/OrvitoMood.h"
#include "OrvoKit/Mascot/OrvitoPose.h"
#include "OrvoKit/Motion/OrvoSpring.h"

#include <QMarginsF>
#include <QPointer>
#include <QSizeF>
#include <QFrame>

#include <optional>

namespace orvo::kit {

class OrvitoFigure;
class OrvoSpringAnimation;

// Orvito, the family's mascot, drawn at any size from one base measure and animated by its
// mood. In a layout it takes its frame, 1.75 × 1.42 base measures; the widget is larger by
// `canvasMargins` and overhangs the frame by them, because the halo, the hat and a hop reach
// beyond it.
class OrvitoView : public QFrame {
    Q_OBJECT
public:
    explicit OrvitoView(OrvitoMood mood, double size = 16, bool resident = false, bool glow = false,
                        bool hat = false, QWidget* parent = nullptr);
    ~OrvitoView() override;

    static QSizeF frame(double size);
    static QMarginsF canvasMargins(double size);
    static QSize canvasSize(double size);
    // The canvas margins in whole pixels: the widget less these is the frame, rounded.
    static QMargins overhang(double size);
    // Where the layout frame lies inside the widget.
    QRectF frameRect() const;

    // How many figures are blinking now: one for each figure on screen.
    static int liveBlinkLoops();

    OrvitoMood mood() const { return mood_; }
    double baseSize() const { return size_; }
    // Changing any of these builds a fresh figure, whose animations start over.
    void setMood(OrvitoMood mood);
    void setDress(bool glow, bool hat);
    void rebuild();

    // Showing and leaving with a fade and a scale from `fromScale` about a point of the
    // frame given in fractions of it ((0, 1) is the bottom-left corner); without an
    // animation the change is immediate. A view that has left is hidden.
    void setTransition(double fromScale, QPointF unitAnchor);
    void setPresented(bool presented, std::optional<OrvoSpring> animation);
    bool isPresented() const { return presented_; }
    // How far the view has entered: 0 gone, 1 fully shown. Tests move its clock by hand.
    OrvoSpringAnimation* presence() const { return presence_; }

    // For inspection: the figure's state now, and which of its animations run.
    OrvitoFigureState figureState() const;
    bool isPhaseAnimating() const;
    bool isHopping() const;
    bool isBlinking() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // A leave has ended and the view is hidden.
    void departed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class OrvitoFigure;
    static void blinkLoopStarted();
    static void blinkLoopEnded();
    QPointF figureCenter() const;
    void depart();

    OrvitoMood mood_;
    double size_;
    bool resident_;
    bool glow_;
    bool hat_;
    OrvitoFigure* figure_ = nullptr;
    bool presented_ = true;
    double fromScale_ = 1;
    QPointF unitAnchor_{0, 1};
    OrvoSpringAnimation* presence_;
};

} // namespace orvo::kit
