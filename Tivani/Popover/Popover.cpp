#include "Tivani/Popover/Popover.h"

#include "Tivani/Popover/PopoverDelegate.h"
#include "Tivani/Popover/PopoverWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace orvo::app {

namespace {

std::vector<std::shared_ptr<Popover>>& popovers() {
    static std::vector<std::shared_ptr<Popover>> open;
    return open;
}

// Popovers that closed and go on the next turn of the event loop. The list is never freed:
// a popover still in it when the application ends must not be destroyed after the
// application's event queues are gone (a widget's destructor reaches for them).
std::vector<std::shared_ptr<Popover>>& retiringPopovers() {
    static auto* retiring = new std::vector<std::shared_ptr<Popover>>;
    return *retiring;
}

// Keeps `popover` alive until the current event has been handled. The queued call holds
// nothing, so dropping it unrun at exit destroys no widget.
void retireOnNextTurn(std::shared_ptr<Popover> popover) {
    retiringPopovers().push_back(std::move(popover));
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // Taken out first: a popover's destructor may retire another.
        const auto retired = std::exchange(retiringPopovers(), {});
    });
}

Popover::Environment& environment() {
    static Popover::Environment current = Popover::systemEnvironment();
    return current;
}

// When a popover last closed because it lost activation.
std::optional<std::chrono::steady_clock::time_point>& lastDeactivationClose() {
    static std::optional<std::chrono::steady_clock::time_point> at;
    return at;
}

bool isOnMainThread() {
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Consumes the mark of a deactivation close when it is recent enough to explain this click.
bool clickFollowsDeactivationClose() {
    auto& closedAt = lastDeactivationClose();
    if (!closedAt)
        return false;
    const bool recent = environment().now() - *closedAt < Popover::toggleWindow;
    closedAt.reset();
    return recent;
}

} // namespace

Popover::Environment Popover::systemEnvironment() {
    return {
        .now = [] { return std::chrono::steady_clock::now(); },
        .visibleFrameAt =
            [](QPointF point) {
                const QScreen* screen = QGuiApplication::screenAt(point.toPoint());
                if (screen == nullptr)
                    screen = QGuiApplication::primaryScreen();
                return screen != nullptr ? QRectF(screen->availableGeometry()) : QRectF();
            },
        .cursor = [] { return QPointF(QCursor::pos()); },
        .hasCompositor =
            [] {
                // Offscreen and other window systems without one composite nothing.
                return QGuiApplication::platformName() != QLatin1String("offscreen") &&
                       QGuiApplication::platformName() != QLatin1String("minimal");
            },
    };
}

void Popover::setEnvironment(Environment replacement) {
    environment() = std::move(replacement);
    lastDeactivationClose().reset();
}

std::shared_ptr<Popover> Popover::make() {
    return std::shared_ptr<Popover>(new Popover());
}

Popover::~Popover() {
    // The content belongs to the owner and is shown again by the next popover.
    if (content_ != nullptr && window_ != nullptr && content_->window() == window_.get()) {
        content_->hide();
        content_->setParent(nullptr);
    }
}

void Popover::setTransparencyLevel(int level) {
    transparencyLevel_ = level;
    if (window_)
        window_->setBackgroundOpacity(
            popoverBackgroundOpacity(transparencyLevel_, environment().hasCompositor()));
}

bool Popover::show(QPointF clickPoint, qreal spacing) {
    if (window_ == nullptr && clickFollowsDeactivationClose())
        return false;
    present(anchorAt(clickPoint), PopoverEdge::maxY, spacing, true);
    return isOpen();
}

void Popover::push(const QRectF& anchor, qreal spacing) {
    present(anchor, PopoverEdge::minX, spacing, false);
}

void Popover::present(const QRectF& anchor, PopoverEdge edge, qreal spacing, bool single) {
    Q_ASSERT_X(isOnMainThread(), "Popover::present", "popovers live on the main thread");
    anchor_ = anchor;
    edge_ = edge;
    spacing_ = spacing;
    if (window_ != nullptr) {
        place();
        return;
    }
    if (single)
        closeAll();
    if (content_ == nullptr)
        return;
    if (delegate_ != nullptr)
        delegate_->popoverWillShow(*this);
    buildWindow();
    window_->adjustSize();
    place();
    window_->show();
    window_->activateWindow();
    window_->setFocus();
    if (delegate_ != nullptr)
        delegate_->popoverDidShow(*this);
    popovers().push_back(shared_from_this());
}

void Popover::buildWindow() {
    content_->show();
    window_ = std::make_unique<PopoverWindow>(content_);
    window_->setBackgroundOpacity(
        popoverBackgroundOpacity(transparencyLevel_, environment().hasCompositor()));
    window_->shouldClose = [this] { return behavior_ == Behavior::transient; };
    window_->willClose = [this] { windowWillClose(); };
    window_->didResignActive = [this] { windowDidResignActive(); };
    window_->installEventFilter(this);
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    // The panel takes its content's size after the first layout and whenever the content
    // grows; each time it is placed against the anchor again.
    if (watched == window_.get() && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void Popover::place() {
    const QRectF visibleFrame = environment().visibleFrameAt(anchor_.center());
    if (const auto origin =
            relativePosition(anchor_, QSizeF(window_->size()), visibleFrame, edge_, spacing_))
        window_->move(origin->toPoint());
}

bool Popover::isOpen() const {
    return window_ != nullptr && window_->isVisible() && !isClosing_;
}

void Popover::windowDidResignActive() {
    if (isClosing_ || window_ == nullptr)
        return;
    if (QRectF(window_->frameGeometry()).contains(environment().cursor()))
        return;
    window_->performClose();
    if (isClosing_)
        lastDeactivationClose() = environment().now();
}

void Popover::windowWillClose() {
    isClosing_ = true;
    auto self = shared_from_this();
    auto& open = popovers();
    const bool wasLast = !open.empty() && open.back().get() == this;
    if (delegate_ != nullptr)
        delegate_->popoverWillClose(*this);
    open.erase(std::remove(open.begin(), open.end(), self), open.end());
    if (delegate_ != nullptr)
        delegate_->popoverDidClose(*this);
    // The list may have held the last reference, and the panel is still inside its close
    // handler: the popover goes on the next turn of the event loop, not now.
    retireOnNextTurn(self);
    // Closing a pushed popover closes the one it was pushed from, unless the user has moved
    // into that one.
    if (wasLast && !open.empty()) {
        std::weak_ptr<Popover> parent = open.back();
        // Holds the parent only weakly: by the time it runs this popover has gone, and the
        // parent may have too.
        QTimer::singleShot(0, [parent] {
            const auto popover = parent.lock();
            if (popover && popover->window_ && !popover->window_->isActiveWindow())
                popover->window_->performClose();
        });
    }
}

void Popover::closeAll() {
    Q_ASSERT_X(isOnMainThread(), "Popover::closeAll", "call it on the main thread");
    const auto open = popovers();
    for (const auto& popover : open)
        if (popover->window_ != nullptr)
            popover->window_->performClose();
}

std::vector<std::shared_ptr<Popover>> Popover::openPopovers() {
    return popovers();
}

} // namespace orvo::app
