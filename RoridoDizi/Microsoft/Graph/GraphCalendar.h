#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphEventParts.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::core {

// One calendar of the signed-in user.
struct GraphCalendar {
    QString id;
    QString name;
    std::optional<QString> hexColor; // "#RRGGBB" as Graph gives it, possibly empty
    std::optional<QString> color;    // Graph's colour name ("lightBlue", "auto", …)
    std::optional<bool> canEdit;
    std::optional<bool> isDefaultCalendar;
    std::optional<GraphEmailAddress> owner;
    std::optional<QStringList> allowedOnlineMeetingProviders;
    std::optional<QString> defaultOnlineMeetingProvider;

    static GraphCalendar fromJson(const QJsonValue& value);

    // Whether events of this calendar may carry a Teams meeting: "teamsForBusiness" is among
    // the allowed providers (exact text).
    bool supportsTeams() const;

    friend bool operator==(const GraphCalendar&, const GraphCalendar&) = default;
};

} // namespace orvo::core
