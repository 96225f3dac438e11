#include "RoridoDizi/Microsoft/Auth/MicrosoftGraphTokenProvider.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuth.h"
#include "platform/async/Cancelled.h"

#include <limits>

namespace orvo::core {
namespace {

// No session generation ever reaches this value, so a request that began while the sign-in
// existed sees a change once it is gone.
constexpr std::uint64_t generationAfterShutdown = std::numeric_limits<std::uint64_t>::max();

} // namespace

MicrosoftGraphTokenProvider::MicrosoftGraphTokenProvider(MicrosoftAuth* auth) : auth_(auth) {}

QCoro::Task<QString> MicrosoftGraphTokenProvider::accessToken(bool forceRefresh,
                                                              QStringList requiredScopes) {
    const QPointer<MicrosoftAuth> auth = auth_;
    if (!auth)
        throw platform::Cancelled();
    co_return co_await auth->accessToken(forceRefresh, std::move(requiredScopes));
}

std::uint64_t MicrosoftGraphTokenProvider::accountGeneration() const {
    const MicrosoftAuth* auth = auth_.data();
    return auth ? auth->sessionGeneration() : generationAfterShutdown;
}

} // namespace orvo::core
