#include "Tivani/Controls/TitleButton.h"

#include "Tivani/Controls/Scaling.h"

namespace orvo::app {

TitleButton::TitleButton(std::optional<platform::rx::Observable<double>> scaling, QWidget* parent)
    : QPushButton(parent) {
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    // It may grow into free room but never clips its title.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    scaledFont_.bind(this, scaling ? *scaling : Scaling::observable());
}

} // namespace orvo::app
