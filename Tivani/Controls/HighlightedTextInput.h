#pragma once

#include "Tivani/Controls/HighlightedTextField.h"

#include <QWidget>

namespace orvo::app {

class InputBorder;

// The title field as the editor shows it: with a border, inset by 4 pixels, or bare.
class HighlightedTextInput : public QWidget {
    Q_OBJECT

public:
    static constexpr int borderInset = 4;

    HighlightedTextInput(const QString& placeholder, qreal fontSize, bool showsBorder,
                         QWidget* parent = nullptr);

    HighlightedTextField* field() const { return field_; }
    void setInvalid(bool invalid);
    bool showsBorder() const { return border_ != nullptr; }

private:
    HighlightedTextField* field_;
    InputBorder* border_ = nullptr;
};

} // namespace orvo::app
