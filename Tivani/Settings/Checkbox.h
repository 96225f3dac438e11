#pragma once

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QCheckBox>
#include <QFont>
#include <QString>

namespace orvo::app {

// The check box of the settings sheets: its text follows the text-scaling preference and it
// shows a pointing hand while the pointer is over it. `setBaseFont` sets the unscaled font;
// the font shown is always the base font at its size times the latest factor.
//
// Main thread only.
class Checkbox : public QCheckBox {
public:
    Checkbox(const QString& title, platform::rx::Observable<double> textScaling,
             QWidget* parent = nullptr);

    // The font before scaling; a font without a size of its own keeps the shown font.
    void setBaseFont(const QFont& font);
    QFont baseFont() const { return baseFont_.value(); }

private:
    platform::rx::BehaviorSubject<QFont> baseFont_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
