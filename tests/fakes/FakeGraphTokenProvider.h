#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphTokenProviding.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace orvo::test {

// Hands out "token-1", then "token-2" after each forced refresh, and records every call.
class FakeGraphTokenProvider : public core::GraphTokenProviding {
public:
    struct Call {
        bool forceRefresh;
        QStringList requiredScopes;
    };

    QCoro::Task<QString> accessToken(bool forceRefresh, QStringList requiredScopes) override {
        calls.push_back({forceRefresh, requiredScopes});
        if (failure)
            std::rethrow_exception(failure);
        if (forceRefresh)
            ++tokenNumber;
        // Stands for work that finishes while the token request is in flight.
        if (duringFetch)
            duringFetch();
        co_return QStringLiteral("token-%1").arg(tokenNumber);
    }

    std::uint64_t accountGeneration() const override { return generation; }

    std::vector<Call> calls;
    std::exception_ptr failure;
    std::function<void()> duringFetch;
    std::uint64_t generation = 1;
    int tokenNumber = 1;
};

} // namespace orvo::test
