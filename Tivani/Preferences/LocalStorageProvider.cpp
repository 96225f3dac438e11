/*
 * Chooses the storage behind the preferences and passes keyed operations straight to it. The typed
 * properties are handed that same storage, so their writes do not pass through set here.
 */
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "Tivani/BuildConfig.h"

#include "platform/userdefaults/JsonFileUserDefaults.h"

namespace orvo::app {
namespace {

std::shared_ptr<LocalStorage> standardStorage() {
    if (BuildConfig::isTesting())
        return std::make_shared<platform::InMemoryUserDefaults>();
    return std::make_shared<platform::JsonFileUserDefaults>(
        platform::JsonFileUserDefaults::standardPath(BuildConfig::bundleIdentifier()));
}

} // namespace

// The storage must not be null, since the keyed operations dereference it unchecked.
LocalStorageProvider::LocalStorageProvider(std::shared_ptr<LocalStorage> storage)
    : storage_(std::move(storage)) {}

LocalStorageProvider& LocalStorageProvider::shared() {
    // Built once, on the first call, so the choice between memory and file is fixed then; a later
    // change of the testing state has no effect on it.
    static LocalStorageProvider provider(standardStorage());
    return provider;
}

bool LocalStorageProvider::synchronize() {
    return storage_->synchronize();
}

void LocalStorageProvider::registerDefaults(const QVariantMap& defaults) {
    storage_->registerDefaults(defaults);
}

void LocalStorageProvider::set(const QVariant& value, const QString& key) {
    storage_->set(value, key);
}

void LocalStorageProvider::removeObject(const QString& key) {
    storage_->removeObject(key);
}

QVariant LocalStorageProvider::object(const QString& key) const {
    return storage_->object(key);
}

platform::rx::Observable<QString> LocalStorageProvider::changedKeys() const {
    return storage_->changedKeys();
}

} // namespace orvo::app
