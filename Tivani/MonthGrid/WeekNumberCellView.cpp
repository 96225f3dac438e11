/*
 * Shows one week number in a centred label that starts empty and turns each number from a stream
 * into text, while the scaling stream goes straight to the label.
 */
#include "Tivani/MonthGrid/WeekNumberCellView.h"

#include "Tivani/Controls/Label.h"
#include "Tivani/MonthGrid/GridFont.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QGridLayout>

namespace orvo::app {

namespace {

// The number sits a little left of the column's centre, away from the first day.
constexpr int leftShift = 2;

} // namespace

WeekNumberCellView::WeekNumberCellView(const platform::rx::Observable<int>& weekNumber,
                                       const platform::rx::Observable<double>& scaling,
                                       QWidget* parent)
    : QWidget(parent),
      label_(new Label(QString(), gridFont(10), std::nullopt, Qt::AlignCenter, scaling)) {
    auto* layout = new QGridLayout(this);
    // Centring splits the margin between both sides, so it is twice the shift: 4 pixels on the
    // right move the number 2 to the left.
    layout->setContentsMargins(0, 0, 2 * leftShift, 0);
    layout->addWidget(label_, 0, 0, Qt::AlignCenter);
    kit::OrvoTextColoring::apply(label_, kit::OrvoSettingsMetrics::textSecondary());
    // The callback captures `this`, so the subscription is tied to the view's own bag.
    disposeBag_.insert(
        (weekNumber | platform::rx::observeOnMainNow()).subscribe([this](int number) {
            label_->setText(QString::number(number));
        }));
}

QString WeekNumberCellView::text() const {
    return label_->text();
}

} // namespace orvo::app
