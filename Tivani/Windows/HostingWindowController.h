#pragma once

#include <QDialog>

class QWidget;

namespace orvo::app {

// Asked before a hosting window closes; an editor with unsaved changes answers no.
class HostingWindowControllerDelegate {
public:
    virtual ~HostingWindowControllerDelegate() = default;
    virtual bool requestWindowClose() = 0;
};

// A window around one page of the application (an editor, the full-screen alert). It centres
// itself once, when it first takes its page's size, can lock that size, and closes on Escape
// or its close button only when the delegate agrees.
class HostingWindowController : public QDialog {
    Q_OBJECT

public:
    explicit HostingWindowController(QWidget* rootView, QWidget* parent = nullptr);

    HostingWindowControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(HostingWindowControllerDelegate* delegate) { delegate_ = delegate; }
    bool isResizable() const { return isResizable_; }
    // Takes effect at the first resize: a window that is not resizable keeps its first size.
    void setResizable(bool resizable) { isResizable_ = resizable; }
    bool isFirstLayout() const { return isFirstLayout_; }
    QWidget* rootView() const { return rootView_; }

    // Shows the window as a window-modal dialog and returns at once.
    void present();
    bool windowShouldClose() const;

    // Escape and the close command end here; the delegate may refuse.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void centreOnScreen();

    QWidget* rootView_;
    HostingWindowControllerDelegate* delegate_ = nullptr;
    bool isResizable_ = true;
    bool isFirstLayout_ = true;
};

} // namespace orvo::app
