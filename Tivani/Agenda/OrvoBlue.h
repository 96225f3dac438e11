#pragma once

#include <QColor>

namespace orvo::app {

// The agenda window's accent: the kit's accent, copied once on first use so that every view
// of the window draws the same opaque colour.
const QColor& orvoBlue();

} // namespace orvo::app
