#pragma once

#include <QFont>

namespace orvo::app {

// The system font at a size given, like every length of the grid, in logical pixels. Qt counts
// font sizes in points of 1/72 inch on a logical screen of 96 dots per inch, so the size is
// converted; the result scales like any point-sized font.
QFont gridFont(double pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace orvo::app
