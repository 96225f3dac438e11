#pragma once

#include <QCursor>
#include <QPushButton>

#include <optional>

namespace orvo::app {

// A flat push button that shows a chosen cursor (the pointing hand) while the pointer is over
// it, shows its frame only then, and never takes the keyboard focus.
class CursorButton : public QPushButton {
    Q_OBJECT

public:
    explicit CursorButton(std::optional<QCursor> cursor = QCursor(Qt::PointingHandCursor),
                          QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace orvo::app
