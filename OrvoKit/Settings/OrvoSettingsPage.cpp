#include "OrvoKit/Settings/OrvoSettingsPage.h"

#include "OrvoKit/Settings/OrvoButtonStyle.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvo::kit {

OrvoSettingsPage::OrvoSettingsPage(QWidget* parent)
    : QScrollArea(parent), column_(new QWidget), columnLayout_(new QVBoxLayout(column_)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* contentLayout = new QHBoxLayout(content);
    const int padding = OrvoSettingsMetrics::contentHorizontalPadding;
    contentLayout->setContentsMargins(padding, padding, padding, padding);
    contentLayout->setSpacing(0);
    contentLayout->addStretch(1);
    column_->setMaximumWidth(OrvoSettingsMetrics::pageMaxWidth);
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    contentLayout->addWidget(column_, 1000);
    contentLayout->addStretch(1);

    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(OrvoSettingsMetrics::rowSpacing);
    columnLayout_->addStretch(1);
    setWidget(content);
}

void OrvoSettingsPage::addBlock(QWidget* block) {
    columnLayout_->insertWidget(columnLayout_->count() - 1, block);
    OrvoButtonStyle::applyTo(block);
}

void OrvoSettingsPage::showEvent(QShowEvent* event) {
    // Blocks may have gained buttons since they were added.
    OrvoButtonStyle::applyTo(column_);
    QScrollArea::showEvent(event);
}

} // namespace orvo::kit
