/*
 * Puts the title field into a layout, directly or inside an InputBorder that can show the invalid
 * state.
 */
#include "Tivani/Controls/HighlightedTextInput.h"

#include "Tivani/Controls/InputBorder.h"

#include <QVBoxLayout>

namespace orvo::app {

// The field starts without a parent; adding it to a layout gives it one, which then deletes it.
HighlightedTextInput::HighlightedTextInput(const QString& placeholder, qreal fontSize,
                                           bool showsBorder, QWidget* parent)
    : QWidget(parent), field_(new HighlightedTextField(fontSize)) {
    field_->setPlaceholderText(placeholder);
    // No label stands beside the field: its placeholder names it for screen readers too.
    field_->setAccessibleName(placeholder);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // In the bare form border_ stays null, and setInvalid then does nothing.
    if (!showsBorder) {
        outer->addWidget(field_);
        return;
    }
    border_ = new InputBorder;
    auto* inner = new QVBoxLayout(border_);
    inner->setContentsMargins(borderInset, borderInset, borderInset, borderInset);
    inner->addWidget(field_);
    outer->addWidget(border_);
}

void HighlightedTextInput::setInvalid(bool invalid) {
    if (border_ != nullptr)
        border_->setInvalid(invalid);
}

} // namespace orvo::app
