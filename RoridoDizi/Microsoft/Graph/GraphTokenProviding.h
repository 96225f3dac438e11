#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvo::core {

// What the Graph client needs of the Microsoft sign-in: a bearer token, and a way to tell
// that the signed-in account changed while a token was being fetched.
class GraphTokenProviding {
public:
    virtual ~GraphTokenProviding() = default;

    // The access token to send. `forceRefresh` after Graph refused the previous one;
    // `requiredScopes` are the permissions beyond the base ones that the request needs.
    // Fails with the sign-in's own errors (not configured, not signed in, refused refresh).
    virtual QCoro::Task<QString> accessToken(bool forceRefresh, QStringList requiredScopes) = 0;

    // A number that changes when the signed-in account changes or signs out. A token fetched
    // across such a change belongs to a session that is gone, so the request it was fetched
    // for is dropped. A sign-in of the same account for a further scope does not change it.
    virtual std::uint64_t accountGeneration() const = 0;
};

} // namespace orvo::core
