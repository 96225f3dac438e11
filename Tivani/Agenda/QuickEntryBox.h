#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orvo::app {

// The rounded box around the quick-entry line: its border is 2 px of the accent while the
// line has the keyboard, 1 px of the separator colour otherwise.
class QuickEntryBox final : public QWidget {
    Q_OBJECT
public:
    static constexpr int textCap = 4096;

    explicit QuickEntryBox(QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QPushButton* createButton() const { return create_; }
    bool showsFocus() const { return focused_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    QPushButton* create_;
    bool focused_ = false;
};

} // namespace orvo::app
