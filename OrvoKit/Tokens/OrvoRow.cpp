/*
 * Sets row titles at 13 pixels and subtitles at 11, both in normal weight.
 */
#include "OrvoKit/Tokens/OrvoRow.h"

#include "OrvoKit/Tokens/OrvoThemeFont.h"

namespace orvo::kit {

QFont OrvoRow::titleFont() {
    return OrvoThemeFont::system(13, QFont::Normal);
}
QFont OrvoRow::subtitleFont() {
    return OrvoThemeFont::system(11);
}

} // namespace orvo::kit
