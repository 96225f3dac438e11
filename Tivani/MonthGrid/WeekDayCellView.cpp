/*
 * Shows one weekday text in a centred label that starts empty and takes each new text from a
 * stream, while the scaling stream goes straight to the label.
 */
#include "Tivani/MonthGrid/WeekDayCellView.h"

#include "Tivani/Controls/Label.h"
#include "Tivani/MonthGrid/GridFont.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QGridLayout>

namespace orvo::app {

WeekDayCellView::WeekDayCellView(const platform::rx::Observable<QString>& weekDay,
                                 const platform::rx::Observable<double>& scaling, QWidget* parent)
    : QWidget(parent), label_(new Label(QString(), gridFont(11, QFont::Bold), std::nullopt,
                                        Qt::AlignCenter, scaling)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The label got no parent when it was made; adding it to this view's layout makes the view its
    // owner.
    layout->addWidget(label_, 0, 0, Qt::AlignCenter);
    kit::OrvoTextColoring::apply(label_, kit::OrvoSettingsMetrics::textSecondary());
    // The callback captures `this`, so the subscription is tied to the view's own bag.
    disposeBag_.insert(
        (weekDay | platform::rx::observeOnMainNow()).subscribe([this](const QString& text) {
            label_->setText(text);
        }));
}

QString WeekDayCellView::text() const {
    return label_->text();
}

} // namespace orvo::app
