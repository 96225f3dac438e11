#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::core {

// The e-mail address of a participant whom the calendar store lists by a "mailto" link.
class ParticipantEmail {
public:
    ParticipantEmail() = delete;

    // The address of a "mailto" link without its query, when it looks like one address:
    // one "@" after a non-empty name, a domain with an inner full stop, no white space.
    static std::optional<QString> from(const std::optional<QUrl>& url);
};

} // namespace orvo::core
