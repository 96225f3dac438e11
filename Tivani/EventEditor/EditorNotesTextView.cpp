/*
 * Strips a plain text edit of its frame, background and margins, reports each change as the whole
 * text, and takes text from outside without reporting it back.
 */
#include "Tivani/EventEditor/EditorNotesTextView.h"

#include "Tivani/EventEditor/EditorMetrics.h"

namespace orvo::app {

EditorNotesTextView::EditorNotesTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(true);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    QFont font = this->font();
    font.setPixelSize(EditorMetrics::fieldFontPixels);
    setFont(font);
    document()->setDocumentMargin(0);
    setViewportMargins(0, 0, 0, 0);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT textEdited(toPlainText()); });
}

void EditorNotesTextView::setBoundText(const QString& text) {
    if (toPlainText() == text)
        return;
    // Setting the text fires textChanged, which the constructor passes on as textEdited;
    // unblocked, the caller would get its own text back as if it had been typed.
    const QSignalBlocker quiet(this);
    setPlainText(text);
}

} // namespace orvo::app
