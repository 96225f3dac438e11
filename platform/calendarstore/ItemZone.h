#pragma once

#include "platform/calendarstore/LocalDateTime.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct icalcomponent_impl;
struct _icaltimezone;

namespace orvo::platform::calendarstore {

// A zone defined only by a VTIMEZONE inside a file, for TZIDs the system's zone database
// does not know. Owns the libical zone built from a copy of that component.
class EmbeddedZone {
public:
    explicit EmbeddedZone(icalcomponent_impl* vtimezone);
    ~EmbeddedZone();
    EmbeddedZone(const EmbeddedZone&) = delete;
    EmbeddedZone& operator=(const EmbeddedZone&) = delete;

    Date instant(const LocalDateTime& local) const;
    LocalDateTime local(Date instant) const;

private:
    _icaltimezone* zone_;
};

// How the wall times of one date-time property become instants: floating (in the store's
// zone for floating times), UTC, a zone of the system's database, or a zone the file
// defines itself. Dates (all-day values) are always taken in the floating zone.
class ItemZone {
public:
    enum class Kind { floating, utc, system, embedded };

    static ItemZone floating() { return ItemZone(Kind::floating); }
    static ItemZone utc() { return ItemZone(Kind::utc); }
    static ItemZone system(TimeZone zone, QString tzid);
    static ItemZone embedded(std::shared_ptr<const EmbeddedZone> zone, QString tzid);

    Kind kind() const { return kind_; }
    // The TZID the values were written with; empty for floating and UTC.
    const QString& tzid() const { return tzid_; }

    Date instant(const LocalDateTime& local, const TimeZone& floatingZone) const;
    LocalDateTime local(Date instant, const TimeZone& floatingZone, bool isDate = false) const;
    // The zone an item with these times reports: none when floating; a fixed offset for a
    // zone the file defines.
    std::optional<TimeZone> timeZone(Date at) const;

private:
    explicit ItemZone(Kind kind) : kind_(kind) {}
    Kind kind_;
    QString tzid_;
    std::optional<TimeZone> system_;
    std::shared_ptr<const EmbeddedZone> embedded_;
};

// Wall time to instant in a system zone. A wall time skipped by a daylight-saving change is
// read with the offset before the change (02:30 becomes 03:30); one that occurs twice is
// the first of the two.
Date instantOfWallTime(const TimeZone& zone, const LocalDateTime& local);
LocalDateTime wallTimeOfInstant(const TimeZone& zone, Date instant, bool isDate = false);

// The system zone a TZID names: an identifier of the zone database, the same behind a
// vendor prefix ("/freeassociation.sourceforge.net/Europe/Prague"), or a Windows zone name.
std::optional<TimeZone> systemZoneForTzid(const QString& tzid);

// Whether writing times in this zone should use UTC ("…Z") rather than a TZID.
bool isUtcZone(const TimeZone& zone);

// The zones of one calendar file, looked up by TZID once each. The changes of the zones the
// file defines are paid for from one expansion budget, the same a read of the file's rules
// has; a file whose zones need more throws ExpansionBudgetExceeded.
class ZoneTable {
public:
    explicit ZoneTable(icalcomponent_impl* calendar);
    ItemZone forTzid(const QString& tzid);

private:
    icalcomponent_impl* definitionOf(const QString& tzid);
    ItemZone zoneDefinedIn(icalcomponent_impl* vtimezone, const QString& tzid);

    icalcomponent_impl* calendar_;
    QHash<QString, ItemZone> zones_;
    // The file's VTIMEZONEs by TZID, the first of each name.
    QHash<QByteArray, icalcomponent_impl*> definitions_;
    bool definitionsRead_ = false;
    // Counted before libical works the changes out, which cannot be stopped once begun.
    std::int64_t changesLeft_;
};

} // namespace orvo::platform::calendarstore
