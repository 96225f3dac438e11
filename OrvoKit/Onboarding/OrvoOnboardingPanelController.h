#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>

class QScreen;
class QWidget;

namespace orvo::kit {

// Shows onboarding content in a borderless panel that hangs from the top edge of a screen,
// centred, above other windows. One panel at a time: showing again replaces it. A close that
// does not come from `close` (the window manager's close, Alt+F4) is announced, so that the
// owner can end what the panel was showing.
class OrvoOnboardingPanelController : public QObject {
    Q_OBJECT
public:
    explicit OrvoOnboardingPanelController(QObject* parent = nullptr);
    ~OrvoOnboardingPanelController() override;

    bool isVisible() const;
    // Builds the content once and wraps it in the panel chrome of the same size.
    void show(QSize size, const std::function<QWidget*()>& content);
    void close();

    QWidget* panel() const { return panel_.get(); }

    // The top-left corner of a panel of this size: centred on the screen, its top on the
    // screen's top edge (the whole screen, not the part left free by panels and bars).
    static QPointF origin(QSizeF size, QRectF screen);
    // The primary screen, else the first one, else none.
    static QScreen* preferredScreen();
    // Where the panel goes when there is no screen at all.
    static QRectF fallbackScreen() { return {0, 0, 1440, 900}; }

Q_SIGNALS:
    // The panel on screen was closed from outside; sent on the next turn of the event loop,
    // so that a receiver may close or replace the panel.
    void closedFromOutside();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QWidget> panel_;
};

} // namespace orvo::kit
