// Identity tokens come from the network: any text gives an account or none, never a crash.
// The input is tried both as a whole token and as the raw claims of one.
#include "RoridoDizi/Microsoft/Auth/IdToken.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)orvo::core::accountFromIdToken(QString::fromUtf8(bytes));
    const QString claims = QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    (void)orvo::core::accountFromIdToken(QStringLiteral("e30.") + claims + QStringLiteral(".sig"));
    return 0;
}
