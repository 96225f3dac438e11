/*
 * Stacks an optional header, the card of rows and an optional footer in one vertical layout. The
 * card is there from construction, and added rows are handed on to it. A header or footer is
 * wrapped in a frame that supplies its inset, and that frame, not the widget passed in, is what
 * the section keeps, returns and later deletes.
 */
#include "OrvoKit/Settings/OrvoSection.h"

#include "OrvoKit/Settings/OrvoSectionRows.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvo::kit {

OrvoSection::OrvoSection(QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), rows_(new OrvoSectionRows(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    layout_->addWidget(rows_);
}

OrvoSection::OrvoSection(const QString& header, const std::optional<QString>& footer,
                         QWidget* parent)
    : OrvoSection(parent) {
    setHeader(makeHeaderText(header));
    if (footer)
        setFooter(makeFooterText(*footer));
}

// Replaces the current header: deleting the old frame also destroys the widget inside it, and null
// leaves the section without one. Inserting at index 0 puts the header above the card whenever it
// is set.
void OrvoSection::setHeader(QWidget* header) {
    delete header_;
    header_ = header;
    if (!header_)
        return;
    // The header stands a little apart from whatever is above the section.
    auto* frame = new QWidget(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(OrvoSettingsMetrics::sectionTitleHorizontalInset, 8, 0, 0);
    frameLayout->addWidget(header_);
    header_ = frame;
    layout_->insertWidget(0, header_);
}

void OrvoSection::setFooter(QWidget* footer) {
    delete footer_;
    footer_ = footer;
    if (!footer_)
        return;
    auto* frame = new QWidget(this);
    auto* frameLayout = new QVBoxLayout(frame);
    const int inset = OrvoSettingsMetrics::sectionTitleHorizontalInset;
    frameLayout->setContentsMargins(inset, 0, inset, 0);
    frameLayout->addWidget(footer_);
    footer_ = frame;
    // Appending is enough, because with the old footer gone the card is the last item.
    layout_->addWidget(footer_);
}

void OrvoSection::addRow(QWidget* row) {
    rows_->addRow(row);
}

// The label has no parent until setHeader puts it in a frame. The plain-text format keeps angle
// brackets in a title from being read as markup.
QWidget* OrvoSection::makeHeaderText(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(OrvoSettingsMetrics::sectionTitleFont());
    label->setAccessibleName(text);
    OrvoTextColoring::apply(label, OrvoSettingsMetrics::textTertiary());
    return label;
}

QWidget* OrvoSection::makeFooterText(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(OrvoThemeFont::system(12));
    OrvoTextColoring::apply(label, OrvoSettingsMetrics::textSecondary());
    return label;
}

} // namespace orvo::kit
