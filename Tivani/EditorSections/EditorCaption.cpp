#include "Tivani/EditorSections/EditorCaption.h"

namespace orvo::app {

EditorCaption::EditorCaption(const QString& text, QWidget* parent) : QLabel(parent) {
    // Notes and notices may quote what others wrote: never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The role, not a fixed colour, so the text follows light and dark by itself.
    setForegroundRole(QPalette::PlaceholderText);
    QFont caption = font();
    caption.setPixelSize(fontPixels);
    setFont(caption);
    setText(text);
}

} // namespace orvo::app
