/*
 * Builds a label from optional parts: a font, colour or scaling stream that is left out falls back
 * to the default font, the inherited palette or the shared scaling.
 */
#include "Tivani/Controls/Label.h"

#include "Tivani/Controls/Scaling.h"

namespace orvo::app {

Label::Label(const QString& text, std::optional<QFont> font, std::optional<QColor> textColor,
             Qt::Alignment alignment, std::optional<platform::rx::Observable<double>> scaling,
             QWidget* parent)
    : QLabel(parent) {
    // Outside text (event titles, locations) is shown as it is, never as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAlignment(alignment);
    if (textColor) {
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, *textColor);
        setPalette(colours);
    }
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
    // Set before binding, so the first font the subscription applies is already the requested one
    // and not the default.
    scaledFont_.setBaseFont(font);
    scaledFont_.bind(this, scaling ? *scaling : Scaling::observable());
}

} // namespace orvo::app
