#pragma once

#include "OrvoKit/Settings/OrvoRowWithControl.h"

namespace orvo::kit {

class OrvoToggle;

// A settings row whose control is a switch.
class OrvoToggleRow : public OrvoRowWithControl {
    Q_OBJECT
public:
    OrvoToggleRow(const QString& title, const std::optional<QString>& subtitle, bool isOn,
                  QWidget* parent = nullptr);

    OrvoToggle* toggle() const { return toggle_; }
    bool isOn() const;
    // Shows the value without announcing it.
    void setOn(bool on);

Q_SIGNALS:
    // The user flipped the switch.
    void toggled(bool on);

private:
    OrvoToggle* toggle_;
};

} // namespace orvo::kit
