#pragma once

#include "Tivani/People/LocalPersonPhotoFetching.h"

#include <functional>
#include <memory>

namespace orvo::platform::contacts {
class ContactsStore;
}

namespace orvo::app {

// People's pictures from the address book folder: the picture of the first card that lists
// the address, read from its file off the main thread over the address book's shared read.
class ContactsPhotoFetcher final : public LocalPersonPhotoFetching {
public:
    // `isAuthorized` is asked from any thread; by default: the store's folder is readable.
    explicit ContactsPhotoFetcher(std::shared_ptr<platform::contacts::ContactsStore> store,
                                  std::function<bool()> isAuthorized = {});

    bool hasAccess() const override;
    // Never fails; none without access or without a picture.
    QCoro::Task<std::optional<QByteArray>> photo(QString email) override;

private:
    std::shared_ptr<platform::contacts::ContactsStore> store_;
    std::function<bool()> isAuthorized_;
};

} // namespace orvo::app
