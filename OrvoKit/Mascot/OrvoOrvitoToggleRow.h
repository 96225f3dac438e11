#pragma once

#include "OrvoKit/Settings/OrvoToggleRow.h"

namespace orvo::kit {

class OrvoPreferences;

// The settings row that switches the mascot on or off; a flip is stored at once.
class OrvoOrvitoToggleRow : public OrvoToggleRow {
    Q_OBJECT
public:
    OrvoOrvitoToggleRow(OrvoPreferences& preferences, bool defaultVisible,
                        QWidget* parent = nullptr);

private:
    OrvoPreferences& preferences_;
    bool defaultVisible_;
};

} // namespace orvo::kit
