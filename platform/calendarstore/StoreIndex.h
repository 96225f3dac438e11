#pragma once

#include "platform/calendarstore/FileSystem.h"
#include "platform/calendarstore/ItemComponent.h"
#include "platform/calendarstore/ItemFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace orvo::platform::calendarstore {

// What the store remembers of one item file between runs: the version of the file it was
// taken from, the kind of item and the wall times its occurrences can fall in. An entry whose
// span is unknown (taken from a look at the file rather than from parsing it) spans
// everything.
struct IndexEntry {
    FileSignature signature;
    ItemComponent::Kind kind = ItemComponent::Kind::event;
    WallBounds bounds;

    bool hasKnownSpan() const;
    friend bool operator==(const IndexEntry& a, const IndexEntry& b) {
        return a.signature == b.signature && a.kind == b.kind && a.bounds.low == b.bounds.low &&
               a.bounds.high == b.bounds.high;
    }
};

// By item id.
using IndexEntries = QHash<QString, IndexEntry>;

// The index file in the cache folder, which lets a later start skip the files whose span
// cannot meet the window read. It is only a cache: read back, it is treated as outside
// input, and anything wrong with it (damage, another store's root, an unknown version, a
// size past the limits) makes it count as absent, so it is built again.
class StoreIndex {
public:
    // $XDG_CACHE_HOME/com.mavelin.orvo.agenda/calendar-index.
    static QString defaultPath();

    static QByteArray encode(const QString& root, const IndexEntries& entries);
    // None unless every line is well formed, the checksum holds and the root is this one.
    static std::optional<IndexEntries> decode(const QByteArray& contents, const QString& root);

    // Empty when the file is missing or not to be trusted.
    static IndexEntries read(const QString& path, const QString& root);
    // Written whole and atomically, mode 0600 in a folder of mode 0700; false on failure.
    static bool write(const QString& path, const QByteArray& encoded);

    static constexpr qsizetype maximumFileSize = 64 * 1024 * 1024;
    static constexpr qsizetype maximumEntries = 1'000'000;
};

} // namespace orvo::platform::calendarstore
