// The token endpoint's answers come from the network: whatever the body, reading it ends in a
// token response, a JsonError, or a mapped sign-in error, never in a crash.
#include "RoridoDizi/Microsoft/Auth/TokenResponse.h"
#include "platform/foundation/Json.h"

#include <cstddef>
#include <cstdint>

using namespace orvo::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const TokenResponse response = TokenResponse::fromJson(body);
        const MicrosoftTokens previous{QStringLiteral("a"),
                                       QStringLiteral("r"),
                                       orvo::platform::Date(),
                                       {QStringLiteral("User.Read")}};
        (void)response.tokens(previous, orvo::platform::Date());
        (void)response.tokens(std::nullopt, orvo::platform::Date());
    } catch (const orvo::platform::JsonError&) {
    }
    const QString text = QString::fromUtf8(body);
    if (const auto error = TokenErrorResponse::fromJson(body))
        (void)mapTokenError(error->error, error->errorDescription.value_or(text));
    (void)mapTokenError(QStringLiteral("http_500"), text);
    (void)firstLine(text);
    return 0;
}
