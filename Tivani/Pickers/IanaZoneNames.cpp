/*
 * Turns the zone names ICU uses into those of the system's zone database. Parsing fills a set of
 * defined zones and a map of links; ianaName first looks for a defined zone among ICU's
 * equivalents, then falls back to following links. Both routes take a different name only when
 * areSameZone agrees, so a lookup stays within the zone it began with. A name found by neither
 * comes back unchanged.
 */
#include "Tivani/Pickers/IanaZoneNames.h"

#include "platform/files/ReadWholeFile.h"
#include "platform/foundation/IcuText.h"

#include <QFile>

#include <unicode/timezone.h>

namespace orvo::app {

namespace {

// The database text is about 120 kB; anything far larger is not one.
constexpr qint64 maximumDatabaseSize = 4 * 1024 * 1024;
// Links may chain (an old name to a newer one to the newest); a damaged file's loop ends here.
constexpr int maximumLinkHops = 4;

QString canonicalIdentifier(const QString& identifier) {
    icu::UnicodeString canonical;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(platform::toIcu(identifier), canonical, status);
    return U_SUCCESS(status) ? platform::fromIcu(canonical) : QString();
}

QString databasePath() {
    const QString folder = qEnvironmentVariable("TZDIR", QStringLiteral("/usr/share/zoneinfo"));
    return folder + QStringLiteral("/tzdata.zi");
}

} // namespace

IanaZoneNames IanaZoneNames::fromTzdataText(QStringView text) {
    IanaZoneNames names;
    for (const QStringView line : text.split(u'\n')) {
        // "L Asia/Kolkata Asia/Calcutta" is stored as Asia/Calcutta → Asia/Kolkata, keyed by the
        // old name. Lines that start with neither letter, such as rules and the continuation lines
        // of a zone, are skipped.
        const QList<QStringView> fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() >= 2 && fields[0] == u"Z")
            names.zones_.insert(fields[1].toString());
        else if (fields.size() == 3 && fields[0] == u"L")
            names.links_.insert(fields[2].toString(), fields[1].toString());
    }
    return names;
}

const IanaZoneNames& IanaZoneNames::system() {
    // A failed read is kept too: the empty result then serves until the process ends.
    static const IanaZoneNames names = [] {
        const auto file = platform::files::readWholeFile(databasePath(), maximumDatabaseSize, nullptr,
                                                         platform::files::Links::follow);
        if (!file)
            return IanaZoneNames();
        return fromTzdataText(QString::fromUtf8(file->contents));
    }();
    return names;
}

QString IanaZoneNames::ianaName(const QString& identifier) const {
    if (const QString defined = definedZoneName(identifier); !defined.isEmpty())
        return defined;
    return linkedZoneName(identifier);
}

QString IanaZoneNames::definedZoneName(const QString& identifier) const {
    if (zones_.contains(identifier))
        return identifier;
    const icu::UnicodeString icuIdentifier = platform::toIcu(identifier);
    const int32_t count = icu::TimeZone::countEquivalentIDs(icuIdentifier);
    for (int32_t index = 0; index < count; ++index) {
        const QString name =
            platform::fromIcu(icu::TimeZone::getEquivalentID(icuIdentifier, index));
        if (zones_.contains(name) && areSameZone(name, identifier))
            return name;
    }
    return {};
}

// Older databases link an old name to the new one ("Asia/Calcutta" to "Asia/Kolkata").
QString IanaZoneNames::linkedZoneName(const QString& identifier) const {
    // Targets are compared with the identifier first asked for, not with the previous hop. In a
    // loop from A to B and back, four hops end at A again.
    QString name = identifier;
    for (int hop = 0; hop < maximumLinkHops; ++hop) {
        const auto target = links_.constFind(name);
        if (target == links_.constEnd() || !areSameZone(*target, identifier))
            break;
        name = *target;
    }
    return name;
}

bool IanaZoneNames::areSameZone(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const QString canonical = canonicalIdentifier(a);
    // A failed lookup gives an empty name, so without the first test two names unknown to ICU
    // would count as one zone.
    return !canonical.isEmpty() && canonical == canonicalIdentifier(b);
}

} // namespace orvo::app
