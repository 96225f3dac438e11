/*
 * Escapes the text before adding the tags that make Qt treat it as rich text.
 */
#include "OrvoKit/Texts/PlainToolTip.h"

namespace orvo::kit {

QString plainToolTip(const QString& text) {
    if (text.isEmpty())
        return {};
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

} // namespace orvo::kit
