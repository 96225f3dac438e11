/*
 * Lays out an icon and a frameless line edit, and passes the user's typing on as the row's own
 * signal, while text set from code goes in silently.
 */
#include "Tivani/EventEditor/EditorTextFieldRow.h"

#include "Tivani/EventEditor/EditorIcon.h"
#include "Tivani/EventEditor/EditorMetrics.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace orvo::app {

EditorTextFieldRow::EditorTextFieldRow(const QString& placeholder, const QString& systemImage,
                                       QWidget* parent)
    : QWidget(parent), field_(new QLineEdit) {
    field_->setPlaceholderText(placeholder);
    // The row has no label: the placeholder names the field for screen readers too.
    field_->setAccessibleName(placeholder);
    field_->setFrame(false);
    // Turns off the focus ring that macOS would draw around a field meant to look borderless.
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont font = field_->font();
    font.setPixelSize(EditorMetrics::fieldFontPixels);
    field_->setFont(font);
    // A transparent base lets the section's box show through the field.
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(palette);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(EditorMetrics::rowPadding, 0, EditorMetrics::rowPadding, 0);
    layout->setSpacing(EditorMetrics::spacing);
    layout->addWidget(new EditorIcon(systemImage));
    // The stretch gives the field the width that the icon leaves over.
    layout->addWidget(field_, 1);
    setMinimumHeight(EditorMetrics::rowMinimumHeight);
    // QLineEdit sends textEdited for the user's changes but not for setText(), so setting the
    // row's text from code cannot come back as an edit.
    connect(field_, &QLineEdit::textEdited, this, &EditorTextFieldRow::textEdited);
}

QString EditorTextFieldRow::text() const {
    return field_->text();
}

void EditorTextFieldRow::setText(const QString& text) {
    if (field_->text() != text)
        field_->setText(text);
}

} // namespace orvo::app
