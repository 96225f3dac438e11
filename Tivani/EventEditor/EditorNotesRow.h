#pragma once

#include <QString>
#include <QWidget>

namespace orvo::app {

class EditorNotesTextView;

// The notes icon level with the first line, beside a fixed-height, scrolling text area.
class EditorNotesRow : public QWidget {
    Q_OBJECT

public:
    explicit EditorNotesRow(const QString& placeholder, QWidget* parent = nullptr);

    EditorNotesTextView* textView() const { return textView_; }

private:
    EditorNotesTextView* textView_;
};

} // namespace orvo::app
