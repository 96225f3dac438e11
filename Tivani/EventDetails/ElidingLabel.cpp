/*
 * Keeps the whole text aside and puts a cut version into the label when its size or font changes.
 * Both events lead to elide, which starts from the full text rather than the shown one, so a label
 * that grows again regains what it had lost.
 */
#include "Tivani/EventDetails/ElidingLabel.h"

#include "OrvoKit/Texts/PlainToolTip.h"

#include <QEvent>
#include <QResizeEvent>

namespace orvo::app {

ElidingLabel::ElidingLabel(const QString& text, const QFont& font,
                           std::optional<platform::rx::Observable<double>> scaling, QWidget* parent)
    : Label(text, font, std::nullopt, Qt::AlignLeft | Qt::AlignVCenter, std::move(scaling), parent),
      fullText_(text) {
    setWordWrap(false);
    setAccessibleName(text);
    setToolTip(kit::plainToolTip(text));
    setProperty(elidedProperty, false);
}

QSize ElidingLabel::sizeHint() const {
    return minimumSizeHint();
}

// Room for the ellipsis alone: whatever the row can spare beyond it shows more of the text.
QSize ElidingLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidingLabel::resizeEvent(QResizeEvent* event) {
    Label::resizeEvent(event);
    elide();
}

void ElidingLabel::changeEvent(QEvent* event) {
    Label::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidingLabel::elide() {
    // Measured against the contents rectangle, so margins do not count as room: a label 100 pixels
    // wide with 4 on each side has 92 for its text.
    const QString shown =
        fontMetrics().elidedText(fullText_, Qt::ElideRight, contentsRect().width());
    setProperty(elidedProperty, shown != fullText_);
    if (shown != text())
        setText(shown);
}

} // namespace orvo::app
