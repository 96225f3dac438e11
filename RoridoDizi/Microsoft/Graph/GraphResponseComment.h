#pragma once

#include <QJsonObject>

namespace orvo::core {

// The body of an accept, tentative accept or decline.
struct GraphResponseComment {
    bool sendResponse = true; // whether Graph tells the organiser; false is written too

    QJsonObject toJson() const { return {{QStringLiteral("sendResponse"), sendResponse}}; }
};

} // namespace orvo::core
