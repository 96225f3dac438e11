/*
 * Turns routes into links and links back into routes. Writing picks a host for the route's kind,
 * adds one percent-encoded path segment for a day or an event, and has QUrl check the result.
 * Reading goes the other way through scheme, host and path, and decodes the segment last; the
 * first test that fails ends in no route. Both directions share the names below, so a change to
 * one of them changes what is written and what is accepted together. A day is checked by a round
 * trip through a Gregorian calendar.
 */
#include "RoridoDizi/DeepLinks/DeepLink.h"

#include "RoridoDizi/Hashing.h"
#include "RoridoDizi/Meetings/LinkText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvo::core {
namespace {

using platform::CalendarComponent;

// Parsing lowers the link's scheme and host before comparing, so these names and the scheme must
// be lower case. The query item's name is compared exactly.
const QString hostToday = QStringLiteral("hoje");
const QString hostDay = QStringLiteral("dia");
const QString hostEvent = QStringLiteral("evento");
const QString startItem = QStringLiteral("inicio");

bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~';
}

// The text as one path segment: every UTF-8 byte outside the unreserved characters as "%XX".
// Empty for a text with an unpaired surrogate, which has no UTF-8 form.
QString segment(const QString& text) {
    if (!QStringView(text).isValidUtf16())
        return {};
    QString encoded;
    for (const char byte : text.toUtf8()) {
        // As an unsigned value the byte is formatted as a number from 0 to 255, so "é" becomes
        // "%C3%A9". A slash becomes "%2F", which keeps an id such as "a/b" in one segment.
        const auto unit = static_cast<unsigned char>(byte);
        if (isUnreserved(unit))
            encoded += QLatin1Char(byte);
        else
            encoded += QStringLiteral("%%1").arg(unit, 2, 16, QLatin1Char('0')).toUpper();
    }
    return encoded;
}

// Keeps the caller's time zone, so days begin and end where the caller's do, but counts them in
// Gregorian years and months as the links do.
platform::Calendar gregorianLike(const platform::Calendar& calendar) {
    return platform::Calendar(platform::Calendar::Identifier::gregorian, calendar.locale(),
                              calendar.timeZone());
}

// The path without one leading and then one trailing "/", still percent-encoded.
QString trimmedPath(const QUrl& url) {
    // Left encoded because parse looks for slashes before it decodes: a "%2F" inside an id must
    // not pass for a separator. Only one slash goes at each end, so "//x" keeps one and is
    // refused.
    QString path = url.path(QUrl::FullyEncoded);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    if (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The first item with the right name decides, even when its value cannot be read. No start is not
// an error: parse still gives the event, without an occurrence.
std::optional<platform::Date> startOf(const QUrl& url) {
    if (!url.hasQuery())
        return std::nullopt;
    // Split before decoding, so an encoded "%26" or "%3D" stays part of its item. Of several "="
    // only the first separates: "inicio=1=2" has the value "1=2", which is no number.
    const QStringList items = url.query(QUrl::FullyEncoded).split(u'&');
    for (const QString& item : items) {
        const qsizetype equals = item.indexOf(u'=');
        const QString name = removingPercentEncoding(equals < 0 ? item : item.left(equals))
                                 .value_or(QString());
        if (name != startItem)
            continue;
        if (equals < 0)
            return std::nullopt;
        const std::optional<QString> value = removingPercentEncoding(item.mid(equals + 1));
        if (!value)
            return std::nullopt;
        const std::optional<double> seconds = DeepLink::number(*value);
        // from_chars also reads "inf" and "nan", which name no instant.
        if (!seconds || !std::isfinite(*seconds))
            return std::nullopt;
        return platform::Date::fromSecondsSince1970(*seconds);
    }
    return std::nullopt;
}

} // namespace

const QString DeepLink::scheme = QStringLiteral("orvocalendar");

// --- days ---

DeepLink::Day::Day(platform::Date date, const platform::Calendar& calendar) {
    const platform::DateComponents parts = gregorianLike(calendar).components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, date);
    year = parts.year.value_or(1970);
    month = parts.month.value_or(1);
    day = parts.day.value_or(1);
}

QString DeepLink::Day::text() const {
    // Padding gives the widths fromText asks for: 1 May 2024 is "2024-05-01".
    return QString::asprintf("%04d-%02d-%02d", year, month, day);
}

std::optional<DeepLink::Day> DeepLink::Day::fromText(const QString& text) {
    const QStringList pieces = text.split(u'-');
    // Fixed widths leave one spelling for a day: "2024-5-1" is refused. A leading minus adds an
    // empty piece and fails the count.
    if (pieces.size() != 3 || pieces[0].size() != 4 || pieces[1].size() != 2 ||
        pieces[2].size() != 2)
        return std::nullopt;
    for (const QString& piece : pieces) {
        // toInt alone would also take a sign, as in "+5".
        for (const QChar character : piece) {
            if (character < u'0' || character > u'9')
                return std::nullopt;
        }
    }
    const Day day(pieces[0].toInt(), pieces[1].toInt(), pieces[2].toInt());
    // Whether a day exists must not depend on the user's time zone, so the check runs in UTC. The
    // calendar is built once, on the first call that gets here.
    static const platform::Calendar utc(platform::Calendar::Identifier::gregorian,
                                        platform::Locale::current(), platform::TimeZone::utc());
    if (!day.date(utc))
        return std::nullopt;
    return day;
}

std::optional<platform::Date> DeepLink::Day::date(const platform::Calendar& calendar) const {
    const platform::Calendar gregorian = gregorianLike(calendar);
    platform::DateComponents parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    const std::optional<platform::Date> found = gregorian.date(parts);
    if (!found)
        return std::nullopt;
    // Fields out of range carry over (2024-02-30 is 1 March): reading them back tells.
    const platform::DateComponents back = gregorian.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, *found);
    if (back.year != year || back.month != month || back.day != day)
        return std::nullopt;
    // The fields name no time, so the start of the day is asked for explicitly rather than taken
    // from the instant found.
    return gregorian.startOfDay(*found);
}

std::size_t DeepLink::Day::hashValue() const {
    return Hasher().combine(year).combine(month).combine(day).finalize();
}

std::size_t DeepLink::Route::hashValue() const {
    Hasher hasher;
    // Whether there is a start goes in on its own, so that a route without one and a route
    // starting at second 0 feed different values. The day goes in for every kind, since equality
    // compares it too.
    hasher.combine(static_cast<int>(kind)).combine(id).combine(start.has_value());
    if (start)
        hasher.combine(start->secondsSince1970());
    return hasher.combine(day.hashValue()).finalize();
}

// --- numbers ---

QString DeepLink::epochText(platform::Date date) {
    const double seconds = date.secondsSince1970();
    // The size limit keeps the cast within qint64. 1718000000.0 gives "1718000000"; 0.5 and 1e15
    // go on to to_chars, which gives "0.5" and "1e+15".
    if (std::isfinite(seconds) && seconds == std::round(seconds) && std::fabs(seconds) < 1e15)
        return QString::number(static_cast<qint64>(seconds));
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds);
    // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
    return QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
}

std::optional<double> DeepLink::number(QStringView text) {
    QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || text.size() > 400 || !QStringView(text).isValidUtf16())
        return std::nullopt;
    // The conversion to Latin-1 can lose characters, so the test for plain ASCII is made on the
    // original text.
    for (const QChar character : text) {
        if (character.unicode() > 0x7F)
            return std::nullopt;
    }
    // "+5" is read from its "5". "+-5" keeps the plus, which from_chars does not accept, so it is
    // not taken for -5.
    const char* first = bytes.constData();
    // from_chars takes no sign of its own for positive numbers.
    if (*first == '+' && bytes.size() > 1 && bytes[1] != '-')
        ++first;
    double value = 0;
    const auto [end, error] =
        std::from_chars(first, bytes.constData() + bytes.size(), value, std::chars_format::general);
    // The number must reach the end of the text: "12abc" stops at "a" and is refused. So is
    // "1e999", which is out of range for a double.
    if (error != std::errc() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

// --- links ---

QUrl DeepLink::url(const Route& route) {
    QString text = scheme + QStringLiteral("://");
    switch (route.kind) {
    case Route::Kind::today:
        text += hostToday;
        break;
    case Route::Kind::day:
        text += hostDay + u'/' + segment(route.day.text());
        break;
    case Route::Kind::event:
        text += hostEvent + u'/' + segment(route.id);
        if (route.start)
            text += u'?' + startItem + u'=' + segment(epochText(*route.start));
        break;
    }
    // Strict mode makes QUrl reject a malformed text instead of mending it, and a rejected text
    // falls back to the today link.
    const QUrl link(text, QUrl::StrictMode);
    if (!link.isValid())
        return QUrl(scheme + QStringLiteral("://") + hostToday);
    return link;
}

std::optional<DeepLink::Route> DeepLink::parse(const QUrl& url) {
    if (url.scheme().toLower() != scheme)
        return std::nullopt;
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    const QString path = trimmedPath(url);
    if (host == hostToday) {
        if (!path.isEmpty())
            return std::nullopt;
        return Route::today();
    }
    if (host == hostDay) {
        if (path.contains(u'/'))
            return std::nullopt;
        const std::optional<QString> text = removingPercentEncoding(path);
        if (!text)
            return std::nullopt;
        const std::optional<Day> day = Day::fromText(*text);
        if (!day)
            return std::nullopt;
        return Route::onDay(*day);
    }
    if (host == hostEvent) {
        if (path.isEmpty() || path.contains(u'/'))
            return std::nullopt;
        const std::optional<QString> id = removingPercentEncoding(path);
        // Tested again after decoding, so that an event route from here never has an empty id.
        if (!id || id->isEmpty())
            return std::nullopt;
        return Route::event(*id, startOf(url));
    }
    return std::nullopt;
}

} // namespace orvo::core
