#pragma once

#include <QPlainTextEdit>

namespace orvo::app {

// The notes' editing area: plain text only (pasted formatting is dropped), with undo, a
// scroller only when needed, and text starting at the very edge so it lines up with the
// placeholder.
class EditorNotesTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit EditorNotesTextView(QWidget* parent = nullptr);

    // Replaces the text only when it differs, so the caret and selection survive typing.
    void setBoundText(const QString& text);

Q_SIGNALS:
    // The whole text after every keystroke, paste, cut or undo.
    void textEdited(const QString& text);
};

} // namespace orvo::app
