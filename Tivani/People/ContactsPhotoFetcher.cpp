#include "Tivani/People/ContactsPhotoFetcher.h"

#include "platform/async/RunOnWorkerThread.h"
#include "platform/contacts/ContactsStore.h"

#include <QFileInfo>

namespace orvo::app {

ContactsPhotoFetcher::ContactsPhotoFetcher(std::shared_ptr<platform::contacts::ContactsStore> store,
                                           std::function<bool()> isAuthorized)
    : store_(std::move(store)), isAuthorized_(std::move(isAuthorized)) {
    if (!isAuthorized_)
        isAuthorized_ = [store = store_] {
            const QFileInfo folder(store->folder());
            return folder.isDir() && folder.isReadable();
        };
}

bool ContactsPhotoFetcher::hasAccess() const {
    return isAuthorized_();
}

QCoro::Task<std::optional<QByteArray>> ContactsPhotoFetcher::photo(QString email) {
    if (!isAuthorized_())
        co_return std::nullopt;
    // Made in a statement of its own: g++ 12 destroys the by-value arguments of a coroutine
    // called inside a co_await expression twice.
    QCoro::Task<std::optional<QByteArray>> reading =
        platform::runOnWorkerThread([store = store_, email] { return store->photo(email); });
    co_return co_await std::move(reading);
}

} // namespace orvo::app
