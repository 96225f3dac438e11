#pragma once

#include "OrvoKit/Texts/OrvoLanguage.h"

#include <QString>
#include <QUrl>

#include <vector>

namespace orvo::kit {

// What an about pane says about its application, and the lines and links made from it.
struct OrvoAboutInfo {
    QString appName;
    QString tagline;
    QString version;
    // The path word of the application's page on the maker's site.
    QString slug;
    QString upstreamName;
    QString upstreamYear;
    QString upstreamAuthor;

    struct Link {
        QString title;
        QString systemImage;
        QUrl url;

        friend bool operator==(const Link&, const Link&) = default;
    };

    // Website, support, privacy and terms, in this order.
    std::vector<Link> links(OrvoLanguage language) const;
    QString versionLine(OrvoLanguage language) const;
    QString creditLine(OrvoLanguage language) const;
    static QString signatureLine(OrvoLanguage language);

    // A page of the maker's site; the site itself when the path does not make a valid address.
    static QUrl url(const QString& path);
    // The application's version, or an em dash when it has none.
    static QString bundleVersion();
};

} // namespace orvo::kit
