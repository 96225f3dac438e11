#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

namespace orvo::app {

// The names the system's own zone database (tzdata) gives its zones. ICU keeps the first name
// a zone had ("Asia/Calcutta"), while tzdata renames zones ("Asia/Kolkata") and keeps the old
// name only as a link to the new one; the system's settings and other programs show the new.
class IanaZoneNames {
public:
    // Takes the zones and links of the compact database text: its "Z <zone> …" and
    // "L <zone> <old name>" lines.
    static IanaZoneNames fromTzdataText(QStringView text);
    // The system's database, read once from "tzdata.zi" in $TZDIR or /usr/share/zoneinfo.
    // Without that file it knows no links and leaves every name as it is.
    static const IanaZoneNames& system();

    // The name tzdata gives the zone ICU calls `identifier`: the name among ICU's own names for
    // it that tzdata defines as a zone, else where its links lead for as long as ICU counts the
    // target as the same zone. A zone that tzdata folded into another ("Europe/Oslo" into
    // "Europe/Berlin") keeps its own name, since people there look for it.
    QString ianaName(const QString& identifier) const;

    // Whether ICU counts both names as one zone ("Asia/Calcutta" and "Asia/Kolkata").
    static bool areSameZone(const QString& a, const QString& b);

private:
    // The name of the zone ICU calls `identifier` that tzdata defines as a zone; empty if none.
    QString definedZoneName(const QString& identifier) const;
    QString linkedZoneName(const QString& identifier) const;

    QSet<QString> zones_;
    QHash<QString, QString> links_; // old name → the zone it links to
};

} // namespace orvo::app
