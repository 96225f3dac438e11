/*
 * Writes one point as two kinds of link, for a map application and for a web page. Both take their
 * numbers from coordinateText().
 */
#include "Tivani/EventDetails/MapLinks.h"

#include <QLocale>
#include <QUrlQuery>

namespace orvo::app {

QString coordinateText(double degrees) {
    // QString::number ignores the locale; a decimal comma would clash with the comma between
    // latitude and longitude.
    return QString::number(degrees, 'g', QLocale::FloatingPointShortest);
}

QUrl geoUrl(core::Coordinates coordinates) {
    return QUrl(QStringLiteral("geo:") + coordinateText(coordinates.latitude) + u',' +
                coordinateText(coordinates.longitude));
}

QUrl mapPageUrl(core::Coordinates coordinates) {
    const QString latitude = coordinateText(coordinates.latitude);
    const QString longitude = coordinateText(coordinates.longitude);
    QUrl url(QStringLiteral("https://www.openstreetmap.org/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mlat"), latitude);
    query.addQueryItem(QStringLiteral("mlon"), longitude);
    url.setQuery(query);
    // The query sets the marker, the fragment the view at zoom 16.
    url.setFragment(QStringLiteral("map=16/") + latitude + u'/' + longitude);
    return url;
}

} // namespace orvo::app
