/*
 * Holds the fixed table of the family's products and works out which of them are installed beside
 * the running application. Lookups by identifier and the search for siblings walk that same table,
 * so its order carries through to the list of siblings. installedSiblings joins the pieces: it
 * takes the application's own identifier from Qt, skips that product and those without a desktop
 * edition, and asks the application directory for the rest.
 */
#include "OrvoKit/Family/OrvoFamily.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

namespace orvo::kit {

namespace {

using P = OrvoFamilyPlatform;

QString familyId(const char* id) {
    return OrvoFamily::bundleIdPrefix() + u'.' + QLatin1String(id);
}

} // namespace

bool OrvoFamilyApp::runsOn(OrvoFamilyPlatform platform) const {
    return std::find(platforms.begin(), platforms.end(), platform) != platforms.end();
}

QString OrvoFamilySibling::name() const {
    if (!entry.name.isEmpty())
        return entry.name;
    // Just the last suffix is dropped, so dots inside an identifier survive: a.b.lumo.desktop
    // gives a.b.lumo.
    return QFileInfo(entry.fileUrl.toLocalFile()).completeBaseName();
}

const std::vector<OrvoFamilyApp>& OrvoFamily::apps() {
    // Built on the first call and kept for the rest of the process, so references into it stay
    // valid.
    static const std::vector<OrvoFamilyApp> table{
        {QStringLiteral("orvo"), bundleIdPrefix(), std::nullopt, {P::mac}, OrvoRhythm::elastic},
        {QStringLiteral("velkar"),
         familyId("velkar"),
         std::nullopt,
         {P::mac},
         OrvoRhythm::decisive},
        {QStringLiteral("lumo"),
         familyId("lumo"),
         familyId("lumo.phone"),
         {P::mac, P::iphone},
         OrvoRhythm::crisp},
        {QStringLiteral("agenda"),
         familyId("agenda"),
         std::nullopt,
         {P::mac, P::iphone},
         OrvoRhythm::serene},
        {QStringLiteral("pausa"), familyId("pausa"), std::nullopt, {P::mac}, OrvoRhythm::serene},
        {QStringLiteral("tinta"), familyId("tinta"), std::nullopt, {P::mac}, OrvoRhythm::decisive},
        {QStringLiteral("bolso"),
         familyId("bolso"),
         std::nullopt,
         {P::iphone},
         OrvoRhythm::elastic},
    };
    return table;
}

std::optional<OrvoFamilyApp> OrvoFamily::app(const std::optional<QString>& bundleID) {
    if (!bundleID)
        return std::nullopt;
    // The separate iphone identifier is not compared, so looking one up finds nothing.
    for (const OrvoFamilyApp& app : apps())
        if (app.bundleID == *bundleID)
            return app;
    return std::nullopt;
}

std::vector<OrvoFamilySibling> OrvoFamily::siblings(const std::optional<QString>& ownBundleID,
                                                    const Locate& locate) {
    std::vector<OrvoFamilySibling> found;
    for (const OrvoFamilyApp& app : apps()) {
        // Without an own identifier nothing is skipped here, and the running product can turn up
        // among its siblings.
        if (ownBundleID && app.bundleID == *ownBundleID)
            continue;
        if (!app.runsOn(P::mac))
            continue;
        if (auto entry = locate(app.bundleID))
            found.push_back({app, std::move(*entry)});
    }
    return found;
}

std::vector<OrvoFamilySibling>
OrvoFamily::installedSiblings(const OrvoApplicationDirectory& applications) {
    return siblings(ownApplicationId(),
                    [&applications](const QString& id) { return applications.locate(id); });
}

std::optional<QString> OrvoFamily::ownApplicationId() {
    QString id = QGuiApplication::desktopFileName();
    // The table holds bare identifiers, so the eight characters of the suffix come off before any
    // comparison.
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

} // namespace orvo::kit
