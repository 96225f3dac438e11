/*
 * Builds a combo box whose font is bound to a scaling stream, or left unbound in the Unscaled
 * form.
 */
#include "Tivani/Controls/Dropdown.h"

#include "Tivani/Controls/Scaling.h"

namespace orvo::app {

Dropdown::Dropdown(QWidget* parent) : Dropdown(Scaling::observable(), parent) {}

Dropdown::Dropdown(const platform::rx::Observable<double>& scaling, QWidget* parent)
    : QComboBox(parent) {
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
    // Neither Tab nor a click moves the keyboard focus here.
    setFocusPolicy(Qt::NoFocus);
    scaledFont_.bind(this, scaling);
}

Dropdown::Dropdown(Unscaled, QWidget* parent) : QComboBox(parent) {}

} // namespace orvo::app
