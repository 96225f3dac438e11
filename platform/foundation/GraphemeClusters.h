#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo::platform {

// User-perceived characters (extended grapheme clusters): "é" written as "e" and a combining
// accent, a flag, a family emoji each count as one, however many UTF-16 units they take.

// The UTF-16 offsets where clusters begin, followed by the text's length; {0} for an empty
// text.
std::vector<qsizetype> graphemeClusterBoundaries(const QString& text);
QStringList graphemeClusters(const QString& text);
// The UTF-16 length of the first cluster; 0 for an empty text.
qsizetype firstGraphemeClusterLength(const QString& text);

} // namespace orvo::platform
