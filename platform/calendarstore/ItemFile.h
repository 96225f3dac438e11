#pragma once

#include "platform/calendarstore/IcalSupport.h"
#include "platform/calendarstore/ItemComponent.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvo::platform::calendarstore {

// A file that cannot stand as one item of the store. It is skipped and reported, and never
// rewritten or removed by the store.
class MalformedItemFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The range of wall times in which a file's occurrences may fall, with a day of slack each
// side for any zone; `high` is the largest value for a series without end.
struct WallBounds {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

// What the store keeps of one .ics file: its item (a series master and its overrides, or a
// reminder) as values, without the libical tree.
struct ItemFile {
    ItemComponent::Kind kind = ItemComponent::Kind::event;
    std::optional<ItemComponent> master;
    std::vector<ItemComponent> overrides;
    // False when libical could not keep part of the file (an unknown property or component):
    // such a file is read but never rewritten.
    bool safeToRewrite = true;
    QByteArray revision;
    WallBounds bounds;

    QString uid() const;
    const ItemComponent& primary() const { return master ? *master : overrides.front(); }
};

// A parsed file with its libical tree, for the writing side.
struct ItemDocument {
    IcalComponentPtr calendar;
    ItemFile file;

    icalcomponent* masterComponent() const;
    std::vector<icalcomponent*> itemComponents() const;
};

// The fingerprint that a save compares with the revision of the value it is given.
QByteArray revisionOf(const QByteArray& contents);

// Throw MalformedItemFile. `knownBounds`, when given, are taken for the file's bounds
// instead of working them out (the index knows them for a file it has seen).
ItemDocument parseItemDocument(const QByteArray& contents, const std::optional<WallBounds>& knownBounds = std::nullopt);
ItemFile parseItemFile(const QByteArray& contents, const std::optional<WallBounds>& knownBounds = std::nullopt);

} // namespace orvo::platform::calendarstore
