#include "Tivani/Settings/ElidedLabel.h"

#include "OrvoKit/Texts/PlainToolTip.h"

#include <QEvent>
#include <QResizeEvent>

namespace orvo::app {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), fullText_(text) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAccessibleName(text);
    setText(text);
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide() {
    const QString shown = fontMetrics().elidedText(fullText_, Qt::ElideRight, width());
    setToolTip(shown == fullText_ ? QString() : kit::plainToolTip(fullText_));
    if (shown != text())
        setText(shown);
}

} // namespace orvo::app
