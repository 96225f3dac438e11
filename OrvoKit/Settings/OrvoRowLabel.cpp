/*
 * Stacks a title label over a word-wrapped subtitle label. Both labels exist from the start, and
 * the constructor fills them through the same setters that later changes use, so an absent
 * subtitle is handled in one place.
 */
#include "OrvoKit/Settings/OrvoRowLabel.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoRow.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvo::kit {

OrvoRowLabel::OrvoRowLabel(const QString& title, const std::optional<QString>& subtitle,
                           QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), subtitle_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    title_->setTextFormat(Qt::PlainText);
    title_->setFont(OrvoRow::titleFont());
    OrvoTextColoring::apply(title_, OrvoSettingsMetrics::textPrimary());
    layout->addWidget(title_);

    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setWordWrap(true);
    subtitle_->setFont(OrvoRow::subtitleFont());
    OrvoTextColoring::apply(subtitle_, OrvoSettingsMetrics::textTertiary());
    layout->addWidget(subtitle_);

    setTitle(title);
    setSubtitle(subtitle);
}

void OrvoRowLabel::setTitle(const QString& title) {
    title_->setText(title);
}

void OrvoRowLabel::setSubtitle(const std::optional<QString>& subtitle) {
    // No value and an empty text are treated alike. Hiding the label, not just clearing it, makes
    // the layout drop its line and the 2 px spacing above it.
    const bool shown = subtitle && !subtitle->isEmpty();
    subtitle_->setText(shown ? *subtitle : QString());
    subtitle_->setVisible(shown);
}

} // namespace orvo::kit
