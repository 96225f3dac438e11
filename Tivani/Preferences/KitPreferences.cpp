/*
 * Forwards keyed reads, writes and removals to the store. Writing emits nothing here: the changed
 * signal comes from the subscription to the store's notices, which therefore also reports keys
 * written elsewhere through the store.
 */
#include "Tivani/Preferences/KitPreferences.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

namespace orvo::app {

KitPreferences::KitPreferences(LocalStorageProvider& store, QObject* parent)
    : OrvoPreferences(parent), store_(store),
      changes_(store.changedKeys().subscribe([this](const QString& key) { Q_EMIT changed(key); })) {
}

QVariant KitPreferences::value(const QString& key) const {
    return store_.object(key);
}

void KitPreferences::setValue(const QString& key, const QVariant& value) {
    store_.set(value, key);
}

void KitPreferences::remove(const QString& key) {
    store_.removeObject(key);
}

} // namespace orvo::app
