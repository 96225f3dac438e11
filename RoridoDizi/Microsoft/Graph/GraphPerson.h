#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::core {

// One result of the people search.
struct GraphPerson {
    // One of the person's addresses; Graph's relevance score beside it is not read.
    struct ScoredEmail {
        std::optional<QString> address;

        static ScoredEmail fromJson(const QJsonValue& value);
        friend bool operator==(const ScoredEmail&, const ScoredEmail&) = default;
    };

    std::optional<QString> displayName;
    std::optional<std::vector<ScoredEmail>> scoredEmailAddresses; // in Graph's order

    static GraphPerson fromJson(const QJsonValue& value);
    friend bool operator==(const GraphPerson&, const GraphPerson&) = default;
};

} // namespace orvo::core
