#pragma once

#include <QFont>

namespace orvo::kit {

// The fonts of settings rows.
class OrvoRow {
public:
    OrvoRow() = delete;

    static QFont titleFont();
    static QFont subtitleFont();
};

} // namespace orvo::kit
