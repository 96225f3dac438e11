#include "OrvoKit/Onboarding/OrvoOnboardingPanelController.h"

#include "OrvoKit/Onboarding/OrvoOnboardingPanelChrome.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace orvo::kit {

OrvoOnboardingPanelController::OrvoOnboardingPanelController(QObject* parent) : QObject(parent) {}

OrvoOnboardingPanelController::~OrvoOnboardingPanelController() = default;

bool OrvoOnboardingPanelController::isVisible() const {
    return panel_ && panel_->isVisible();
}

void OrvoOnboardingPanelController::show(QSize size, const std::function<QWidget*()>& content) {
    close();
    const QScreen* screen = preferredScreen();
    const QRectF screenRect = screen ? QRectF(screen->geometry()) : fallbackScreen();

    auto panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                        Qt::WindowStaysOnTopHint);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    // Owned by this controller, which replaces or closes it; closing alone never deletes it.
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OrvoOnboardingPanelChrome(size, content ? content() : nullptr));
    panel->setFixedSize(size);
    panel->move(origin(QSizeF(size), screenRect).toPoint());
    panel->installEventFilter(this);
    panel_ = std::move(panel);

    panel_->show();
    panel_->raise();
    panel_->activateWindow();
}

void OrvoOnboardingPanelController::close() {
    if (!panel_)
        return;
    panel_->hide();
    panel_.reset();
}

bool OrvoOnboardingPanelController::eventFilter(QObject* watched, QEvent* event) {
    // `close` only hides and deletes the panel, so every close event on it comes from outside.
    if (event->type() == QEvent::Close && panel_ && watched == panel_.get()) {
        // Queued on this controller, it goes with it; it also does nothing once the panel it
        // was about has been replaced or closed by `close`.
        QPointer<QObject> closed(watched);
        QMetaObject::invokeMethod(
            this,
            [this, closed] {
                if (closed && panel_ && closed == panel_.get())
                    Q_EMIT closedFromOutside();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

QPointF OrvoOnboardingPanelController::origin(QSizeF size, QRectF screen) {
    return {screen.center().x() - 0.5 * size.width(), screen.top()};
}

QScreen* OrvoOnboardingPanelController::preferredScreen() {
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.constFirst();
}

} // namespace orvo::kit
