/*
 * Puts a switch into a settings row, keeps a typed pointer to it for reading and writing the
 * state, and turns its clicks into the row's own signal.
 */
#include "OrvoKit/Settings/OrvoToggleRow.h"

#include "OrvoKit/Settings/OrvoToggle.h"

#include <QSignalBlocker>

namespace orvo::kit {

OrvoToggleRow::OrvoToggleRow(const QString& title, const std::optional<QString>& subtitle,
                             bool isOn, QWidget* parent)
    : OrvoRowWithControl(title, subtitle, new OrvoToggle, parent),
      toggle_(static_cast<OrvoToggle*>(control())) {
    toggle_->setChecked(isOn);
    toggle_->setAccessibleName(title);
    setAccessibleName(title);
    // `clicked` is not emitted by setChecked, so values set from code stay quiet here.
    connect(toggle_, &OrvoToggle::clicked, this, [this](bool checked) { Q_EMIT toggled(checked); });
}

bool OrvoToggleRow::isOn() const {
    return toggle_->isChecked();
}

void OrvoToggleRow::setOn(bool on) {
    // Silences the switch's own signals too, until the function returns.
    const QSignalBlocker blocker(toggle_);
    toggle_->setChecked(on);
}

} // namespace orvo::kit
