/*
 * Trims a text by walking inwards from both ends, a code point at a time, until one outside the
 * set stops the walk.
 */
#include "platform/foundation/TextTrimming.h"

namespace orvo::platform {

QString trimming(const QString& text, const CharacterSet& set) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end) {
        const CodePointStep step = codePointAt(text, start);
        if (!set.contains(step.codePoint))
            break;
        start += step.length;
    }
    // After a text made only of set members, start already equals end and this loop does not run.
    while (end > start) {
        const CodePointStep step = codePointBefore(text, end);
        if (!set.contains(step.codePoint))
            break;
        end -= step.length;
    }
    if (start == 0 && end == text.size())
        return text;
    return text.mid(start, end - start);
}

} // namespace orvo::platform
