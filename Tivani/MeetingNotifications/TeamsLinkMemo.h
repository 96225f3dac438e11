#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::app {

// The Teams links found in the previous planning pass, by the texts they were found in. A pass
// every few minutes sees mostly the same events, and searching their notes for links is most
// of its work. Only the texts of the latest pass are kept, so the memo never outgrows a day's
// meetings.
class TeamsLinkMemo {
public:
    // The event's Teams link, searched only when its link field, place or notes are new.
    std::optional<QUrl> link(const core::EventModel& event);
    // Forgets the texts not asked for since the previous call.
    void endPass();

private:
    struct Texts {
        QString url;
        QString location;
        QString notes;

        friend bool operator==(const Texts&, const Texts&) = default;
        friend size_t qHash(const Texts& texts, size_t seed = 0) {
            return qHashMulti(seed, texts.url, texts.location, texts.notes);
        }
    };

    QHash<Texts, std::optional<QUrl>> previous_;
    QHash<Texts, std::optional<QUrl>> current_;
};

// The event's Teams link, searched afresh.
std::optional<QUrl> teamsLink(const core::EventModel& event);

} // namespace orvo::app
