#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace orvo::app {

// Cancel and Save at the trailing side. Cancel (and Escape) asks the active window to close
// through its normal close path, so its own close handling applies; Save (and Return) runs
// `onSave` only while it is enabled.
class EditorFooter : public QWidget {
    Q_OBJECT

public:
    explicit EditorFooter(std::function<void()> onSave, QWidget* parent = nullptr);

    void setSaveEnabled(bool enabled);
    bool isSaveEnabled() const;
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }

    // Return while the footer's window has the focus; false when nothing ran.
    bool triggerDefault();
    // Escape or Cancel: the active window's close path; nothing when no window is active.
    static void closeActiveWindow();

private:
    std::function<void()> onSave_;
    QPushButton* cancel_;
    QPushButton* save_;
};

} // namespace orvo::app
