#pragma once

#include "Tivani/Controls/EventTitleHighlight.h"

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>

#include <vector>

namespace orvo::app {

// Colours the recognised phrases of the title in semibold; the rest stays in the regular
// weight and text colour. Colouring never touches the text, the caret or the selection.
class TitleHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit TitleHighlighter(QTextDocument* document);
    void setHighlights(std::vector<EventTitleHighlight> highlights);

protected:
    void highlightBlock(const QString& text) override;

private:
    std::vector<EventTitleHighlight> highlights_;
};

// A one-line plain-text field whose recognised phrases are coloured while the user types (the
// event editor's title). Pasted line breaks become spaces, and Return is left to the page: the
// field never claims it ahead of the window's shortcuts, as a multi-line editor would.
class HighlightedTextField : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit HighlightedTextField(qreal fontSize = 13, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    void setHighlights(std::vector<EventTitleHighlight> highlights);
    // True asks for the keyboard focus on the next turn of the event loop.
    void setFocusRequested(bool focus);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textEdited(const QString& text);
    void focusChanged(bool hasFocus);
    void returnPressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TitleHighlighter* highlighter_;
};

} // namespace orvo::app
