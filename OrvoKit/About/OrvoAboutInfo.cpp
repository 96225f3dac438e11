/*
 * Turns the plain strings of an about pane into what it shows: translated lines and web links.
 * Texts are looked up by key in the language passed in, and link addresses go through url(), which
 * builds on one base address. Nothing is kept between calls, so a changed field or another
 * language shows at the next call.
 */
#include "OrvoKit/About/OrvoAboutInfo.h"

#include "OrvoKit/Foundation/OrvoSite.h"
#include "OrvoKit/Texts/OrvoKitStrings.h"

#include <QCoreApplication>

namespace orvo::kit {

std::vector<OrvoAboutInfo::Link> OrvoAboutInfo::links(OrvoLanguage language) const {
    const auto title = [language](OrvoKitText key) { return OrvoKitStrings::text(key, language); };
    return {
        {title(OrvoKitText::website), QStringLiteral("globe"), url(QStringLiteral("/") + slug)},
        {title(OrvoKitText::support), QStringLiteral("questionmark.circle"),
         url(QStringLiteral("/suporte"))},
        {title(OrvoKitText::privacy), QStringLiteral("hand.raised"),
         url(QStringLiteral("/privacidade"))},
        {title(OrvoKitText::terms), QStringLiteral("doc.text"), url(QStringLiteral("/termos"))},
    };
}

QString OrvoAboutInfo::versionLine(OrvoLanguage language) const {
    return OrvoKitStrings::text(OrvoKitText::version, {version}, language);
}

QString OrvoAboutInfo::creditLine(OrvoLanguage language) const {
    // The values go in by position, so the order name, year, author has to suit the text in every
    // language.
    return OrvoKitStrings::text(OrvoKitText::credit, {upstreamName, upstreamYear, upstreamAuthor},
                                language);
}

QString OrvoAboutInfo::signatureLine(OrvoLanguage language) {
    return text(OrvoKitText::signature, language);
}

QUrl OrvoAboutInfo::url(const QString& path) {
    const QUrl base(OrvoSite::baseAddress(), QUrl::StrictMode);
    // The path is joined on as text, so it brings its own leading slash. Strict mode rejects a
    // malformed address instead of repairing it, and that is what brings the fallback below into
    // play.
    const QUrl page(OrvoSite::baseAddress() + path, QUrl::StrictMode);
    return page.isValid() ? page : base;
}

QString OrvoAboutInfo::bundleVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("—") : version;
}

} // namespace orvo::kit
