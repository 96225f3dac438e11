#include "Tivani/EventEditor/EditorScrollArea.h"

#include <QApplication>
#include <QEvent>

namespace orvo::app {

namespace {

// Enough to show that there is something to scroll on the smallest screens.
constexpr int leastHeight = 120;

} // namespace

EditorScrollArea::EditorScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // The cards take the viewport's width: the scroll bar stands in their right margin instead
    // of pushing them under it, where they would scroll sideways.
    content->setSizePolicy(QSizePolicy::Ignored, content->sizePolicy().verticalPolicy());
    setWidget(content);
    // Rows come and go inside the cards (invitees, repeat end); the form must hear of it to
    // grow or shrink, which a scroll area does not pass on by itself.
    content->installEventFilter(this);
    // Tab moving back from the footer, or a click on a half-hidden field, gives focus to a
    // card out of sight; the scroll area sees only the focus that moves inside it.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { showFocused(now); });
}

QSize EditorScrollArea::sizeHint() const {
    // Unlike QScrollArea's own hint, never capped: the form decides the cap.
    const QSize content = widget() != nullptr ? widget()->sizeHint() : QSize();
    return content + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize EditorScrollArea::minimumSizeHint() const {
    return {sizeHint().width(), leastHeight};
}

bool EditorScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void EditorScrollArea::showFocused(QWidget* focused) {
    if (focused != nullptr && widget() != nullptr && widget()->isAncestorOf(focused))
        ensureWidgetVisible(focused);
}

} // namespace orvo::app
