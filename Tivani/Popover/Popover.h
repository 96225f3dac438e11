#pragma once

#include "Tivani/Popover/PopoverPlacement.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>


namespace orvo::app {

class PopoverDelegate;
class PopoverWindow;

// Puts a caller's widget into a frameless panel beside an anchor and closes it again when the
// panel loses activation or on Escape, unless it is pinned. Every open popover is listed, so
// any part of the application can close them all. One popover serves one showing; the content
// widget outlives it and is handed back when the popover goes.
class Popover : public QObject, public std::enable_shared_from_this<Popover> {
    Q_OBJECT

public:
    enum class Behavior { transient = 0, permanent = 1 };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // What the popovers read of the desktop; tests put their own in place.
    struct Environment {
        Clock now;
        // The usable part of the screen that holds a point; empty when no screen does.
        std::function<QRectF(QPointF)> visibleFrameAt;
        std::function<QPointF()> cursor;
        std::function<bool()> hasCompositor;
    };

    static Environment systemEnvironment();
    static void setEnvironment(Environment environment);

    // A tray click that lands this soon after a popover closed on losing activation is the
    // click that took the activation away: it asks to close the popover, not to reopen it.
    static constexpr std::chrono::milliseconds toggleWindow{300};

    static std::shared_ptr<Popover> make();
    ~Popover() override;

    void setContent(QWidget* content) { content_ = content; }
    QWidget* content() const { return content_; }
    void setDelegate(PopoverDelegate* delegate) { delegate_ = delegate; }
    Behavior behavior() const { return behavior_; }
    void setBehavior(Behavior behavior) { behavior_ = behavior; }
    // The transparency preference, 0 (most opaque) to 5.
    void setTransparencyLevel(int level);

    // Opens below a tray click, closing the other popovers first. False when nothing opened:
    // no content, or the click is the one that just closed a popover.
    bool show(QPointF clickPoint, qreal spacing = 0);
    // Opens left of `anchor` (screen coordinates); the open popovers stay open.
    void push(const QRectF& anchor, qreal spacing = 4);
    void present(const QRectF& anchor, PopoverEdge edge, qreal spacing, bool single);

    bool isOpen() const;
    PopoverWindow* window() const { return window_.get(); }

    // Asks every open popover to close, in the order they opened; pinned ones stay.
    // Main thread only.
    static void closeAll();
    static std::vector<std::shared_ptr<Popover>> openPopovers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Popover() = default;

    void buildWindow();
    void place();
    void windowDidResignActive();
    void windowWillClose();

    std::unique_ptr<PopoverWindow> window_;
    QPointer<QWidget> content_;
    PopoverDelegate* delegate_ = nullptr;
    Behavior behavior_ = Behavior::transient;
    bool isClosing_ = false;
    QRectF anchor_;
    PopoverEdge edge_ = PopoverEdge::maxY;
    qreal spacing_ = 0;
    int transparencyLevel_ = 2;
};

} // namespace orvo::app
