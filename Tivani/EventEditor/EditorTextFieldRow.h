#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace orvo::app {

// An icon and a borderless one-line field; every keystroke is reported.
class EditorTextFieldRow : public QWidget {
    Q_OBJECT

public:
    EditorTextFieldRow(const QString& placeholder, const QString& systemImage,
                       QWidget* parent = nullptr);

    QString text() const;
    // Leaves the field alone when it already shows the text, so the caret stays put.
    void setText(const QString& text);
    QLineEdit* field() const { return field_; }

Q_SIGNALS:
    void textEdited(const QString& text);

private:
    QLineEdit* field_;
};

} // namespace orvo::app
