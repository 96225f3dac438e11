/*
 * Nests a frameless line edit inside the painted border and forwards the invalid state to that
 * border, the one place where it is kept.
 */
#include "Tivani/Controls/TextInput.h"

#include "Tivani/Controls/InputBorder.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace orvo::app {

TextInput::TextInput(const QString& placeholder, QWidget* parent)
    : QWidget(parent), border_(new InputBorder), field_(new QLineEdit) {
    field_->setPlaceholderText(placeholder);
    field_->setFrame(false);
    // The border is the frame; the field draws no box of its own inside it.
    QPalette colours = field_->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(colours);
    QFont font = field_->font();
    font.setPointSizeF(13);
    field_->setFont(font);
    auto* inner = new QVBoxLayout(border_);
    // The margin leaves room for the outline that the border paints around the field.
    inner->setContentsMargins(4, 4, 4, 4);
    inner->addWidget(field_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Adding the border here puts it, and the field inside it, under this widget's ownership.
    outer->addWidget(border_);
}

void TextInput::setInvalid(bool invalid) {
    border_->setInvalid(invalid);
}

bool TextInput::isInvalid() const {
    return border_->isInvalid();
}

} // namespace orvo::app
