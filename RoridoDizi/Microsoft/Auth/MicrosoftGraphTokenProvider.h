#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphTokenProviding.h"

#include <QPointer>

namespace orvo::core {

class MicrosoftAuth;

// The Graph client's tokens come from the Microsoft sign-in. The client compares the
// session generation before and after each token and each answer, so a token or an answer
// that arrives after a sign-out (or a sign-in as someone else) never lets its request go on.
//
// The sign-in is held weakly: once it is gone every request ends as cancelled.
class MicrosoftGraphTokenProvider final : public GraphTokenProviding {
public:
    explicit MicrosoftGraphTokenProvider(MicrosoftAuth* auth);

    QCoro::Task<QString> accessToken(bool forceRefresh, QStringList requiredScopes) override;
    std::uint64_t accountGeneration() const override;

private:
    QPointer<MicrosoftAuth> auth_;
};

} // namespace orvo::core
