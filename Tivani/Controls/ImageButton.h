#pragma once

#include <QCursor>
#include <QIcon>
#include <QToolButton>

namespace orvo::app {

// A borderless icon button (the popover's toolbar) that shows its frame only while the
// pointer is over it, shows the given cursor there, never takes the keyboard focus and never
// shrinks below its icon.
class ImageButton : public QToolButton {
    Q_OBJECT

public:
    explicit ImageButton(const QIcon& image,
                         const QCursor& cursor = QCursor(Qt::PointingHandCursor),
                         QWidget* parent = nullptr);
};

} // namespace orvo::app
