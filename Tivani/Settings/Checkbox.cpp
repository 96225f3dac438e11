/*
 * Combines the base font with the text-scaling stream, so that a new value of either one works out
 * the shown font again.
 */
#include "Tivani/Settings/Checkbox.h"

#include "platform/rx/CombineLatest.h"

#include <QApplication>
#include <QPointer>

#include <tuple>

namespace orvo::app {

Checkbox::Checkbox(const QString& title, platform::rx::Observable<double> textScaling,
                   QWidget* parent)
    : QCheckBox(title, parent), baseFont_(QApplication::font()) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QPointer<Checkbox> self(this);
    disposeBag_.insert(platform::rx::combineLatest(baseFont_.asObservable(), textScaling)
                           .subscribe([self](const std::tuple<QFont, double>& latest) {
                               if (!self)
                                   return;
                               QFont scaled = std::get<0>(latest);
                               // Scales a copy of the base, never the shown font, so factors do
                               // not pile up: 10 points at 1.5 give 15, and back at 1.0 give 10.
                               scaled.setPointSizeF(scaled.pointSizeF() * std::get<1>(latest));
                               self->setFont(scaled);
                           }));
}

void Checkbox::setBaseFont(const QFont& font) {
    // A font sized in pixels reports -1 points, which cannot be multiplied into a usable size.
    if (font.pointSizeF() <= 0)
        return;
    baseFont_.onNext(font);
}

} // namespace orvo::app
