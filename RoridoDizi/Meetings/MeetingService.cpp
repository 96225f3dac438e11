/*
 * Decides whether a link belongs to a known online-meeting service and finds the meeting link of
 * an event. name() checks the scheme first, then names application schemes directly or turns a web
 * link into a lower-cased Web and tries the rules in order until one accepts it. link() applies
 * name() to the event's own link and then to links detected in its texts. The rules compare
 * against lower-case literals, so Web::of must do the lower-casing before a rule runs.
 */
#include "RoridoDizi/Meetings/MeetingService.h"

#include "RoridoDizi/Meetings/AllowedMeetingSchemes.h"
#include "RoridoDizi/Meetings/LinkDetector.h"
#include "RoridoDizi/Meetings/LinkText.h"

#include <algorithm>

namespace orvo::core {

namespace {

using Web = MeetingService::Web;

// Decoded, or as written when it does not decode.
QString decodedOrAsWritten(const QString& encoded) {
    return removingPercentEncoding(encoded).value_or(encoded);
}

// Empty text is rejected explicitly, because all_of is true for an empty range.
bool isAllDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A Teams host is not enough; the path, query or fragment must also show a meeting. For example,
// "/_#/l/meetup-join/x" has the single path piece "_", so its fragment is examined.
bool isTeams(const Web& web) {
    if (!web.on({u"teams.microsoft.com", u"teams.cloud.microsoft", u"teams.microsoft.us",
                 u"teams.live.com"}))
        return false;
    // The join marker may follow other path pieces, while the two shorter forms count just at the
    // start of the path.
    if (web.path.contains(u"/l/meetup-join/") ||
        web.pathStartsWith({u"/meet/", u"/light-meetings/launch"}))
        return true;
    // The launcher page carries the meeting in its query.
    if (web.pathStartsWith({u"/dl/launcher/"}))
        return web.query.contains(u"meetup-join") || web.query.contains(u"/meet/");
    // The single-page application carries it in its fragment.
    if (web.pathPieces().size() <= 1)
        return web.fragment.contains(u"/l/meetup-join/") || web.fragment.startsWith(u"/meet/");
    return false;
}

bool isZoom(const Web& web) {
    if (!web.on({u"zoom.us", u"zoom.com", u"zoomgov.com", u"zoom.de"}))
        return false;
    if (web.pathStartsWith({u"/j/", u"/s/", u"/w/", u"/my/", u"/wc/join/"}))
        return true;
    // Covers the web client form with the number in the middle: "/wc/123/join" splits into "wc",
    // "123" and "join". The size test must come before the indexing.
    const QStringList pieces = web.pathPieces();
    return pieces.size() >= 3 && pieces[0] == u"wc" && isAllDigits(pieces[1]) &&
           pieces[2] == u"join";
}

// The host decides alone, so even the site's root page counts as a meeting.
bool isMeet(const Web& web) {
    return web.on({u"meet.google.com"});
}

bool isHangouts(const Web& web) {
    return web.on({u"hangouts.google.com"});
}

bool isWebex(const Web& web) {
    if (!web.on({u"webex.com"}))
        return false;
    // The script "j.php" may sit under any directory, so the last piece is compared instead of a
    // prefix.
    const QStringList pieces = web.pathPieces();
    return web.pathStartsWith({u"/meet/", u"/join/", u"/wbxmjs/joinservice/"}) ||
           (!pieces.isEmpty() && pieces.back() == u"j.php");
}

bool isWhereby(const Web& web) {
    // on() also accepts subdomains, so the site's documentation, help, status and blog hosts have
    // to be ruled out by name.
    if (!web.on({u"whereby.com"}) || web.on({u"docs.whereby.com", u"help.whereby.com",
                                             u"status.whereby.com", u"blog.whereby.com"}))
        return false;
    const QStringList pieces = web.pathPieces();
    // A room is exactly one path piece: "/acme" passes, while "/pricing", "/acme/x" and the root
    // page do not.
    return pieces.size() == 1 && !MeetingService::wherebyPages().contains(pieces[0]);
}

bool isFaceTime(const Web& web) {
    return web.on({u"facetime.apple.com"});
}

bool isGoTo(const Web& web) {
    // On these hosts any path piece is taken as the meeting, so just the bare site is refused; the
    // other GoTo hosts below need a known prefix.
    if (web.on({u"meet.goto.com", u"gotomeet.me"}))
        return !web.pathPieces().isEmpty();
    if (web.on({u"app.goto.com"}))
        return web.pathStartsWith({u"/meeting/", u"/meet/"});
    if (web.on({u"gotomeeting.com", u"gotowebinar.com"}))
        return web.pathStartsWith({u"/join/"});
    return false;
}

bool isJitsi(const Web& web) {
    const QStringList pieces = web.pathPieces();
    if (web.on({u"meet.jit.si"})) {
        // A full stop in the first piece marks a file such as "config.js" rather than a room;
        // names without one are checked against jitsiFiles().
        return !pieces.isEmpty() && !pieces[0].contains(u'.') &&
               !MeetingService::jitsiFiles().contains(pieces[0]);
    }
    // This host needs at least two pieces, so "/tenant/room" passes and "/tenant" does not.
    return web.on({u"8x8.vc"}) && pieces.size() >= 2;
}

// The names must be spelled as in rules(), because Link promises a name from names(). The scheme
// must arrive in lower case, as name() passes it.
std::optional<QString> nameOfApplicationScheme(const QString& scheme) {
    if (scheme == u"msteams")
        return QStringLiteral("Teams");
    if (scheme == u"facetime" || scheme == u"facetime-audio")
        return QStringLiteral("FaceTime");
    if (scheme == u"zoommtg" || scheme == u"zoomus")
        return QStringLiteral("Zoom");
    if (scheme == u"webex" || scheme == u"wbx")
        return QStringLiteral("Webex");
    return std::nullopt;
}

} // namespace

std::optional<Web> Web::of(const QUrl& url) {
    // The fully encoded form gives international names in ASCII, so the rules can compare plain
    // ASCII hosts.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    // The path stays encoded so that an escaped slash, "%2F", cannot create an extra piece. The
    // query and fragment are decoded because a meeting path is often carried there with its
    // slashes escaped, and the rules search for "/meet/" with real ones. Lower-casing follows
    // decoding so that decoded letters are covered too.
    return Web{
        .host = host,
        .path = url.path(QUrl::FullyEncoded).toLower(),
        .query = decodedOrAsWritten(url.query(QUrl::FullyEncoded)).toLower(),
        .fragment = decodedOrAsWritten(url.fragment(QUrl::FullyEncoded)).toLower(),
    };
}

bool Web::on(std::initializer_list<QStringView> hosts) const {
    return std::any_of(hosts.begin(), hosts.end(), [this](QStringView name) {
        // The character before the suffix must be a full stop. "acme.zoom.us" has 12 characters
        // and "zoom.us" 7, so index 4 is checked and holds the full stop; "notzoom.us" fails
        // there. The size test keeps that index from going below zero.
        return host == name || (host.endsWith(name) && host.size() > name.size() &&
                                host[host.size() - name.size() - 1] == u'.');
    });
}

bool Web::pathStartsWith(std::initializer_list<QStringView> prefixes) const {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [this](QStringView prefix) { return path.startsWith(prefix); });
}

QStringList Web::pathPieces() const {
    // Skipping empty parts means the leading slash, a trailing slash or a doubled one adds no
    // piece, so indexes start at the first real name.
    return path.split(u'/', Qt::SkipEmptyParts);
}

const std::vector<MeetingService::Rule>& MeetingService::rules() {
    // The first rule that accepts a link gives its name, so the order matters if two rules ever
    // overlap.
    static const std::vector<Rule> rules = {
        {QStringLiteral("Teams"), isTeams},       {QStringLiteral("Zoom"), isZoom},
        {QStringLiteral("Meet"), isMeet},         {QStringLiteral("Hangouts"), isHangouts},
        {QStringLiteral("Webex"), isWebex},       {QStringLiteral("Whereby"), isWhereby},
        {QStringLiteral("FaceTime"), isFaceTime}, {QStringLiteral("GoTo"), isGoTo},
        {QStringLiteral("Jitsi"), isJitsi},
    };
    return rules;
}

const QStringList& MeetingService::names() {
    // Derived from rules() on first use, so a new rule appears here without a second list to
    // maintain.
    static const QStringList names = [] {
        QStringList list;
        for (const Rule& rule : rules())
            list += rule.name;
        return list;
    }();
    return names;
}

const QSet<QString>& MeetingService::wherebyPages() {
    // Compared with a piece of the lower-cased path, so entries must be in lower case.
    static const QSet<QString> pages = {
        QStringLiteral("information"), QStringLiteral("user"),      QStringLiteral("org"),
        QStringLiteral("login"),       QStringLiteral("signup"),    QStringLiteral("sign-up"),
        QStringLiteral("pricing"),     QStringLiteral("blog"),      QStringLiteral("about"),
        QStringLiteral("legal"),       QStringLiteral("privacy"),   QStringLiteral("terms"),
        QStringLiteral("contact"),     QStringLiteral("careers"),   QStringLiteral("help"),
        QStringLiteral("download"),    QStringLiteral("downloads"), QStringLiteral("features"),
        QStringLiteral("embed"),       QStringLiteral("api"),       QStringLiteral("enterprise"),
    };
    return pages;
}

const QSet<QString>& MeetingService::jitsiFiles() {
    // Entries must be in lower case here as well, since isJitsi() looks up a piece of the
    // lower-cased path.
    static const QSet<QString> files = {
        QStringLiteral("static"), QStringLiteral("libs"),      QStringLiteral("images"),
        QStringLiteral("sounds"), QStringLiteral("fonts"),     QStringLiteral("lang"),
        QStringLiteral("css"),    QStringLiteral("http-bind"), QStringLiteral("xmpp-websocket"),
    };
    return files;
}

std::optional<QString> MeetingService::name(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // A scheme must pass this list even when nameOfApplicationScheme() knows it, so supporting a
    // new application means updating both.
    if (scheme.isEmpty() || !allowedMeetingSchemes().contains(scheme))
        return std::nullopt;
    if (scheme != u"http" && scheme != u"https")
        return nameOfApplicationScheme(scheme);
    const std::optional<Web> web = Web::of(url);
    if (!web)
        return std::nullopt;
    for (const Rule& rule : rules()) {
        if (rule.test(*web))
            return rule.name;
    }
    return std::nullopt;
}

std::optional<MeetingService::Link>
MeetingService::link(const std::optional<QUrl>& url,
                     const std::vector<std::optional<QString>>& texts) {
    // An event link that is not a meeting does not end the search; the texts are still examined.
    if (url) {
        if (auto service = name(*url))
            return Link{*url, *service};
    }
    QStringList present;
    for (const std::optional<QString>& text : texts) {
        if (text)
            present += *text;
    }
    // The line break keeps a link at the end of one text from running into the start of the next.
    const QString joined = present.join(u'\n');
    if (joined.isEmpty())
        return std::nullopt;
    // Links of no known service are passed over, so an ordinary web page mentioned before the
    // meeting does not hide it.
    for (const DetectedLink& detected : LinkDetector::links(joined)) {
        if (auto service = name(detected.url))
            return Link{detected.url, *service};
    }
    return std::nullopt;
}

} // namespace orvo::core
