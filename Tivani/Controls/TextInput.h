#pragma once

#include <QWidget>

class QLineEdit;

namespace orvo::app {

class InputBorder;

// A bordered one-line input of 13-point plain text (the settings' exclusion list), its border
// dashed red while the text is invalid.
class TextInput : public QWidget {
    Q_OBJECT

public:
    explicit TextInput(const QString& placeholder, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    void setInvalid(bool invalid);
    bool isInvalid() const;

private:
    InputBorder* border_;
    QLineEdit* field_;
};

} // namespace orvo::app
