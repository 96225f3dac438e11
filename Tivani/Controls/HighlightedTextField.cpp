/*
 * Makes a multi-line editor behave as a one-line field and colours ranges of its text. Text set or
 * pasted has its line breaks turned into spaces, and Return is passed on, so the document stays a
 * single block. The highlighter relies on that when it treats block offsets as title offsets.
 */
#include "Tivani/Controls/HighlightedTextField.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <utility>

namespace orvo::app {

namespace {

// The keypad's Enter carries KeypadModifier, so that flag is masked out first; Shift+Return or
// Ctrl+Return does not count.
bool isReturn(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

} // namespace

TitleHighlighter::TitleHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void TitleHighlighter::setHighlights(std::vector<EventTitleHighlight> highlights) {
    if (highlights == highlights_)
        return;
    highlights_ = std::move(highlights);
    rehighlight();
}

void TitleHighlighter::highlightBlock(const QString& text) {
    // The field holds one line, so the block is the whole title and block offsets are title
    // offsets. Later highlights win where they overlap.
    for (const EventTitleHighlight& highlight : highlights_) {
        // In a title of 10 units, location 8 with length 5 gives (8, 2), and location 12 gives
        // nothing, so a range left from a longer title cannot run past the end.
        const auto range = clippedRange(highlight, int(text.size()));
        if (!range)
            continue;
        QTextCharFormat format;
        format.setFontWeight(QFont::DemiBold);
        format.setForeground(highlight.color);
        setFormat(range->first, range->second, format);
    }
}

// The document is the highlighter's parent and deletes it, so the raw pointer needs no cleanup.
HighlightedTextField::HighlightedTextField(qreal fontSize, QWidget* parent)
    : QPlainTextEdit(parent), highlighter_(new TitleHighlighter(document())) {
    QFont font = this->font();
    font.setPointSizeF(fontSize);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Follows setText as well as typing, so a listener that writes the same text back depends on
    // the early return in setText.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT textEdited(toPlainText()); });
}

void HighlightedTextField::setText(const QString& text) {
    // setPlainText moves the caret to the start and clears the undo history, which must not happen
    // when the text is already there.
    if (text == toPlainText())
        return;
    QString oneLine = text;
    // A whole run of breaks becomes one space: "Lunch\r\nat noon" is held as "Lunch at noon".
    oneLine.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+")),
                    QStringLiteral(" "));
    setPlainText(oneLine);
}

void HighlightedTextField::setHighlights(std::vector<EventTitleHighlight> highlights) {
    highlighter_->setHighlights(std::move(highlights));
}

void HighlightedTextField::setFocusRequested(bool focus) {
    if (!focus || hasFocus())
        return;
    // The timer is dropped if the field is destroyed before it fires, and the guarded pointer
    // covers the same case.
    QTimer::singleShot(0, this, [field = QPointer(this)] {
        if (field != nullptr)
            field->setFocus(Qt::OtherFocusReason);
    });
}

QSize HighlightedTextField::sizeHint() const {
    // One line of text, the frame on both sides and two spare pixels: a font height of 17 without
    // a frame gives 19.
    const int height = fontMetrics().height() + 2 * frameWidth() + 2;
    return {QPlainTextEdit::sizeHint().width(), height};
}

QSize HighlightedTextField::minimumSizeHint() const {
    return {40, sizeHint().height()};
}

bool HighlightedTextField::event(QEvent* event) {
    // The text editor underneath claims Return before shortcuts run, to start a new line; one
    // line has no use for it, so the page's Return (Save) gets it instead.
    if (event->type() == QEvent::ShortcutOverride && isReturn(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        // Returning here keeps the base class from accepting the event and so claiming the key.
        return true;
    }
    return QPlainTextEdit::event(event);
}

void HighlightedTextField::keyPressEvent(QKeyEvent* event) {
    // Modifiers are not looked at, unlike in isReturn, so Shift+Return starts no new line either.
    // The ignored event goes on to the parent widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT returnPressed();
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void HighlightedTextField::insertFromMimeData(const QMimeData* source) {
    QString pasted = source->text();
    pasted.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+")),
                   QStringLiteral(" "));
    // Inserts at the caret in place of any selection, leaving the rest of the title alone.
    insertPlainText(pasted);
}

void HighlightedTextField::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void HighlightedTextField::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}

} // namespace orvo::app
