/*
 * Lays out a headline at the leading side and an optional accessory widget at the trailing side,
 * with a stretch between them.
 */
#include "Tivani/EventEditor/EditorHeader.h"

#include "Tivani/EventEditor/EditorMetrics.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orvo::app {

EditorHeader::EditorHeader(const QString& title, QWidget* accessory, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title)) {
    // Without this, QLabel would guess the format and render a title holding markup as rich text.
    title_->setTextFormat(Qt::PlainText);
    QFont font = title_->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    title_->setFont(font);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(EditorMetrics::spacing);
    layout->addWidget(title_);
    layout->addStretch(1);
    // The layout's own 8 plus these 4 keep at least 12 before the accessory.
    layout->addSpacing(12 - EditorMetrics::spacing);
    if (accessory)
        layout->addWidget(accessory);
}

void EditorHeader::setTitle(const QString& title) {
    title_->setText(title);
}

QString EditorHeader::title() const {
    return title_->text();
}

} // namespace orvo::app
