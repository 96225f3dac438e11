#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "RoridoDizi/Microsoft/Photos/PersonPhotoFetching.h"

#include <memory>

namespace orvo::core {

// A user's 48×48 photo from Microsoft Graph. Holds no state of its own; concurrent calls
// share only the client. Main thread only, like the client.
class GraphPersonPhotoFetcher final : public PersonPhotoFetching {
public:
    explicit GraphPersonPhotoFetcher(std::shared_ptr<GraphClient> client);

    // None when Graph has no photo (404 or an empty answer), when the answer is not an image
    // of a known format within the size limit, or when the text is not an e-mail address (no
    // request is sent then). A refusal (401, 403) fails with PersonPhotoError::notAllowed;
    // other failures are the client's, unchanged.
    QCoro::Task<std::optional<QByteArray>> photo(QString email) override;

    // "users/<address as one path segment>/photos/48x48/$value"; none when the text holds no
    // "@", so that nothing but an address is ever sent as a user.
    static std::optional<QString> photoPath(const QString& email);

private:
    std::shared_ptr<GraphClient> client_;
};

} // namespace orvo::core
