/*
 * Builds a vertically scrolling page around one centred column and keeps the kit's button style
 * applied to what is in it. Blocks are added above a stretch that stays last, which holds them at
 * the top of a tall page. Buttons are styled when their block is added and again whenever the page
 * is shown.
 */
#include "OrvoKit/Settings/OrvoSettingsPage.h"

#include "OrvoKit/Settings/OrvoButtonStyle.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <vector>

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
    // The column's large stretch wins nearly all the width until it reaches its maximum; the equal
    // stretches then share the rest. With 968 available, the column takes 640 and each side 164.
    contentLayout->addWidget(column_, 1000);
    contentLayout->addStretch(1);

    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(OrvoSettingsMetrics::rowSpacing);
    columnLayout_->addStretch(1);
    setWidget(content);
}

void OrvoSettingsPage::addBlock(QWidget* block) {
    // The last item is the stretch, so inserting at count - 1 puts the block after earlier blocks
    // and before it.
    columnLayout_->insertWidget(columnLayout_->count() - 1, block);
    OrvoButtonStyle::applyTo(block);
}

// The widget must be inside this page. Its ancestors are gathered from the innermost outwards.
void OrvoSettingsPage::scrollToShow(QWidget* widget, int margin) {
    std::vector<QWidget*> between;
    for (QWidget* above = widget->parentWidget(); above && above != viewport();
         above = above->parentWidget())
        between.push_back(above);
    const auto layOut = [&between] {
        // Outermost first, since an outer layout sets the size an inner one has to divide.
        for (auto outer = between.rbegin(); outer != between.rend(); ++outer)
            if (QLayout* layout = (*outer)->layout())
                layout->activate();
    };
    layOut();
    // The page's content takes its new height, and with it the scrolling range.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
    // The content may have been resized just now, so the inner layouts run once more before
    // positions are read.
    layOut();
    ensureWidgetVisible(widget, 0, margin);
}

void OrvoSettingsPage::showEvent(QShowEvent* event) {
    // Blocks may have gained buttons since they were added.
    OrvoButtonStyle::applyTo(column_);
    QScrollArea::showEvent(event);
}

} // namespace orvo::kit
