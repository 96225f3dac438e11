#pragma once

#include "OrvoKit/Settings/OrvoRowWithControl.h"

namespace orvo::kit {

class OrvoPicker;
class OrvoPreferences;

// The settings row that chooses light, dark or automatic, stores the choice and applies
// it at once.
class OrvoAppearanceRow : public OrvoRowWithControl {
    Q_OBJECT
public:
    explicit OrvoAppearanceRow(OrvoPreferences& preferences, QWidget* parent = nullptr);

    OrvoPicker* picker() const { return picker_; }

private:
    OrvoPreferences& preferences_;
    OrvoPicker* picker_;
};

} // namespace orvo::kit
