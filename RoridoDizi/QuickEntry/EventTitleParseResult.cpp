/*
 * Returns a reference to one default-constructed result, built on first use.
 */
#include "RoridoDizi/QuickEntry/EventTitleParseResult.h"

namespace orvo::core {

const EventTitleParseResult& EventTitleParseResult::empty() {
    static const EventTitleParseResult result;
    return result;
}

} // namespace orvo::core
