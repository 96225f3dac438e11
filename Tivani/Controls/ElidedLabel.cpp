/*
 * Keeps the whole text apart from the shown one and cuts it afresh whenever the size or the font
 * changes, so a label made wider regains its lost end.
 */
#include "Tivani/Controls/ElidedLabel.h"

#include "OrvoKit/Texts/PlainToolTip.h"

#include <QEvent>
#include <QResizeEvent>

namespace orvo::app {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : Label(text, std::nullopt, std::nullopt, Qt::AlignLeft | Qt::AlignVCenter, std::nullopt,
            parent),
      fullText_(text) {
    setUp();
}

ElidedLabel::ElidedLabel(const QString& text, const QFont& font,
                         std::optional<platform::rx::Observable<double>> scaling, QWidget* parent)
    : Label(text, font, std::nullopt, Qt::AlignLeft | Qt::AlignVCenter, std::move(scaling), parent),
      fullText_(text) {
    setUp();
}

void ElidedLabel::setUp() {
    setWordWrap(false);
    // Ignored makes the layout disregard the width hint, which would otherwise grow with the text;
    // the vertical policy stays as it was.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    setAccessibleName(fullText_);
    setProperty(elidedProperty, false);
}

QSize ElidedLabel::minimumSizeHint() const {
    // The label may shrink to no width at all, but keeps its height.
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    Label::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    Label::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide() {
    // Measured from fullText_, since text() may already be cut and would never grow back.
    const QString shown =
        fontMetrics().elidedText(fullText_, Qt::ElideRight, contentsRect().width());
    const bool cut = shown != fullText_;
    setProperty(elidedProperty, cut);
    setToolTip(cut ? kit::plainToolTip(fullText_) : QString());
    if (shown != text())
        setText(shown);
}

} // namespace orvo::app
