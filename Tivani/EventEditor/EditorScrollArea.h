#pragma once

#include <QScrollArea>

namespace orvo::app {

// The editor's cards between its header and its footer. It asks for the cards' whole height,
// so the form is as tall as its cards while they fit; the form caps it with a maximum height
// and the cards then scroll, keeping the header and the footer (Cancel, Save) on the screen.
// Frameless and transparent: the cards look as they would without it. A field of the cards
// that takes the keyboard focus is scrolled into sight.
class EditorScrollArea : public QScrollArea {
public:
    explicit EditorScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scrolls a card's field that takes the focus into sight.
    void showFocused(QWidget* focused);
};

} // namespace orvo::app
