#pragma once

#include <QString>

namespace orvo::kit {

// Tooltips render rich text whenever the text looks like markup, so a title or name from
// outside would be drawn as HTML. This wraps the escaped text so it shows exactly as typed;
// an empty text stays empty, which hides the tooltip.
QString plainToolTip(const QString& text);

} // namespace orvo::kit
