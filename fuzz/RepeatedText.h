#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Small fuzz inputs stand for large texts: "\x01" count "\x02" unit "\x03" stands for the unit
// written count times (count in decimal digits), so that a few bytes reach the shapes only
// size shows (components nested 80,000 deep, a million short lines, a line of megabytes).
// The text grows to `limit` bytes at most; anything else is kept as it is.
inline QByteArray withRepeatsExpanded(QByteArrayView input, qsizetype limit) {
    QByteArray text;
    qsizetype at = 0;
    while (at < input.size() && text.size() < limit) {
        const qsizetype countEnd = input.at(at) == '\x01' ? input.indexOf('\x02', at + 1) : -1;
        const qsizetype unitEnd = countEnd < 0 ? -1 : input.indexOf('\x03', countEnd + 1);
        bool isCount = false;
        const qint64 count =
            unitEnd < 0 ? 0 : input.sliced(at + 1, countEnd - at - 1).toLongLong(&isCount);
        const QByteArrayView unit =
            unitEnd < 0 ? QByteArrayView() : input.sliced(countEnd + 1, unitEnd - countEnd - 1);
        if (!isCount || count < 0 || unit.isEmpty()) {
            text.append(input.at(at++));
            continue;
        }
        for (qint64 written = 0; written < count && text.size() + unit.size() <= limit; ++written)
            text.append(unit);
        at = unitEnd + 1;
    }
    return text.left(limit);
}
