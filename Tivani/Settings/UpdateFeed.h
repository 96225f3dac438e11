#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace orvo::app {

// The newest version the maker offers, as its signed feed tells it.
struct UpdateFeedEntry {
    QString version;
    // The https page the version is downloaded from.
    QUrl page;

    friend bool operator==(const UpdateFeedEntry&, const UpdateFeedEntry&) = default;
};

// A feed that cannot be trusted or read; the message is for the user.
class UpdateFeedError : public Error {
public:
    using Error::Error;
};

// The update feed: {"version": "1.6.0", "page": "https://…"} in JSON, with a detached
// Ed25519 signature over its exact bytes (base64, in the file beside it).
class UpdateFeed {
public:
    UpdateFeed() = delete;

    static constexpr qint64 maximumSize = 64 * 1024;
    static constexpr qint64 maximumSignatureSize = 1024;

    // Verifies the signature with the 32-byte public key before reading anything of the feed.
    // Throws UpdateFeedError for a bad signature, a feed that is too long, not JSON, or
    // whose version or page is missing, or whose page is not https.
    static UpdateFeedEntry verified(const QByteArray& feed, const QByteArray& signature,
                                    const QByteArray& publicKey);
    // Dotted numbers compared number by number ("1.10" after "1.9"; "1.5" equals "1.5.0").
    // A version that is not dotted numbers is never newer.
    static bool isNewer(const QString& candidate, const QString& current);
};

} // namespace orvo::app
