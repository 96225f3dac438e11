/*
 * Combines the latest base font with the latest factor and sets the result on the widget, for as
 * long as the widget and the subscription last.
 */
#include "Tivani/Controls/ScaledFont.h"

#include "platform/rx/CombineLatest.h"

#include <tuple>

namespace orvo::app {

void ScaledFont::bind(QWidget* widget, const platform::rx::Observable<double>& scaling) {
    QPointer<QWidget> target(widget);
    disposeBag_.insert(platform::rx::combineLatest(baseFont_.asObservable(), scaling)
                           .subscribe([target](const std::tuple<QFont, double>& pair) {
                               if (target == nullptr)
                                   return;
                               // Scaling starts from the unscaled size each time, so factors do
                               // not pile up: 12 points at 1.5 give 18, then at 2 give 24.
                               QFont scaled = std::get<0>(pair);
                               scaled.setPointSizeF(std::get<0>(pair).pointSizeF() *
                                                    std::get<1>(pair));
                               target->setFont(scaled);
                           }));
}

} // namespace orvo::app
