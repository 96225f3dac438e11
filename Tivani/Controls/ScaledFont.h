#pragma once

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace orvo::app {

// A widget's unscaled font, shown multiplied by a scaling stream: setting the base font or a
// new factor redisplays the font without the widget being told twice.
class ScaledFont {
public:
    ScaledFont() : baseFont_(QFont()) {}

    // An absent font leaves the base font as it was.
    void setBaseFont(const std::optional<QFont>& font) {
        if (font)
            baseFont_.onNext(*font);
    }
    QFont baseFont() const { return baseFont_.value(); }

    void bind(QWidget* widget, const platform::rx::Observable<double>& scaling);

private:
    platform::rx::BehaviorSubject<QFont> baseFont_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
