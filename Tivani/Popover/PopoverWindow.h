#pragma once

#include <QWidget>

#include <functional>

namespace orvo::app {

// The frameless panel a popover lives in: stays on top, takes no task-bar entry, and draws a
// rounded, partly translucent background behind its content.
class PopoverWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 12;

    explicit PopoverWindow(QWidget* content);

    // Asked before every close that the user or the application did not force.
    std::function<bool()> shouldClose;
    std::function<void()> willClose;
    std::function<void()> didResignActive;

    void setBackgroundOpacity(qreal opacity);
    qreal backgroundOpacity() const { return backgroundOpacity_; }

    // Closes unless `shouldClose` refuses; Escape goes through here too.
    void performClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    qreal backgroundOpacity_ = 1.0;
};

// How opaque the popover's background is at a transparency level (0 to 5; others clamp).
// Without a compositor nothing behind a window shows through, so the background is opaque.
qreal popoverBackgroundOpacity(int transparencyLevel, bool hasCompositor);

} // namespace orvo::app
