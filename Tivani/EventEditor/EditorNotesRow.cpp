/*
 * Places an icon beside a notes text view in a row of fixed content height, both aligned to the
 * top. The row only arranges them; callers reach the text through textView().
 */
#include "Tivani/EventEditor/EditorNotesRow.h"

#include "Tivani/EventEditor/EditorIcon.h"
#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/EventEditor/EditorNotesTextView.h"

#include <QHBoxLayout>

namespace orvo::app {

EditorNotesRow::EditorNotesRow(const QString& placeholder, QWidget* parent)
    : QWidget(parent), textView_(new EditorNotesTextView) {
    // The text view's own placeholder sits exactly where the first typed character will,
    // and clicks on it reach the text view.
    textView_->setPlaceholderText(placeholder);
    // Typing hides the placeholder, while the accessible name stays for screen readers.
    textView_->setAccessibleName(placeholder);
    // 72 - 2 * 8 = 56, exactly what the area's top and bottom margins leave.
    textView_->setFixedHeight(EditorMetrics::notesHeight - 2 * EditorMetrics::spacing);
    auto* icon = new EditorIcon(QStringLiteral("text.alignleft"));
    // The icon centres its symbol in these 34 pixels, which brings it down beside the first line.
    icon->setFixedHeight(EditorMetrics::rowMinimumHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(EditorMetrics::rowPadding, 0, EditorMetrics::rowPadding, 0);
    layout->setSpacing(EditorMetrics::spacing);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* area = new QWidget;
    area->setFixedHeight(EditorMetrics::notesHeight);
    auto* areaLayout = new QHBoxLayout(area);
    areaLayout->setContentsMargins(0, EditorMetrics::spacing, 0, EditorMetrics::spacing);
    areaLayout->addWidget(textView_);
    layout->addWidget(area, 1, Qt::AlignTop);
}

} // namespace orvo::app
