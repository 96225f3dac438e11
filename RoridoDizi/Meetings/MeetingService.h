#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <initializer_list>
#include <optional>
#include <vector>

namespace orvo::core {

// The online-meeting services the system recognises, and the search for an event's meeting
// link. A web link is matched on its host and path, never on text elsewhere in it: a link
// that merely carries a meeting address in its query is not a meeting.
class MeetingService {
public:
    MeetingService() = delete;

    // A meeting link and the name of its service.
    struct Link {
        QUrl url;
        QString name; // one of `names()`

        friend bool operator==(const Link&, const Link&) = default;
    };

    // What the rules test of an http or https link, all in lower case.
    struct Web {
        QString host;     // percent-encoded (an international name in its ASCII form)
        QString path;     // percent-encoded, not decoded
        QString query;    // decoded, or as written when it does not decode; empty when absent
        QString fragment; // the same

        // None for a link without a host.
        static std::optional<Web> of(const QUrl& url);

        // The host is one of the names or a subdomain of one.
        bool on(std::initializer_list<QStringView> hosts) const;
        bool pathStartsWith(std::initializer_list<QStringView> prefixes) const;
        // The non-empty parts of the path between its slashes.
        QStringList pathPieces() const;
    };

    struct Rule {
        QString name;
        bool (*test)(const Web&);
    };

    // The nine services in the order they are tried.
    static const std::vector<Rule>& rules();
    // Their names in the same order.
    static const QStringList& names();
    // First path pieces that are the Whereby site's own pages, not rooms.
    static const QSet<QString>& wherebyPages();
    // First path pieces that are a Jitsi server's files and endpoints, not rooms.
    static const QSet<QString>& jitsiFiles();

    // The service of a link: by scheme for the services' own applications, by host and path
    // for web links. None for any other link.
    static std::optional<QString> name(const QUrl& url);
    // The event's link when it is a meeting; otherwise the first meeting link written in the
    // texts (the event's place and notes).
    static std::optional<Link> link(const std::optional<QUrl>& url,
                                    const std::vector<std::optional<QString>>& texts);
};

} // namespace orvo::core
