/*
 * Two maps sit under one mutex: the stored values and the registered defaults, and a read looks in
 * the first before the second. Writes and removals both end in `change`, which edits the stored
 * map, hands the whole of it to `persist` and then emits the key. `unsaved_` links these steps: it
 * is set by a real change and cleared only when `persist` succeeds.
 */
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include "platform/userdefaults/UserDefaultsValue.h"

#include <QLoggingCategory>

namespace orvo::platform {
namespace {

Q_LOGGING_CATEGORY(defaultsLog, "orvo.userdefaults")

} // namespace

bool InMemoryUserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // With nothing unsaved, this reports success without calling `persist`.
    if (unsaved_)
        unsaved_ = !persist(stored_);
    return !unsaved_;
}

void InMemoryUserDefaults::registerDefaults(const QVariantMap& defaults) {
    std::lock_guard lock(mutex_);
    for (auto entry = defaults.cbegin(); entry != defaults.cend(); ++entry) {
        if (const auto value = normalizedDefaultsValue(entry.value()))
            registered_.insert(entry.key(), *value);
        else
            qCWarning(defaultsLog) << "default of unsupported type ignored for" << entry.key();
    }
}

void InMemoryUserDefaults::set(const QVariant& value, const QString& key) {
    // Tested before normalising: an invalid QVariant has no normal form either, so it would be
    // refused with a warning instead of removing the key.
    if (!value.isValid()) {
        change(key, std::nullopt);
        return;
    }
    const auto normalized = normalizedDefaultsValue(value);
    if (!normalized) {
        qCWarning(defaultsLog) << "value of unsupported type not stored for" << key;
        return;
    }
    change(key, normalized);
}

void InMemoryUserDefaults::removeObject(const QString& key) {
    change(key, std::nullopt);
}

QVariant InMemoryUserDefaults::object(const QString& key) const {
    std::lock_guard lock(mutex_);
    if (const auto stored = stored_.constFind(key); stored != stored_.cend())
        return *stored;
    return registered_.value(key);
}

rx::Observable<QString> InMemoryUserDefaults::changedKeys() const {
    return changes_.asObservable();
}

QVariantMap InMemoryUserDefaults::storedValues() const {
    std::lock_guard lock(mutex_);
    return stored_;
}

bool InMemoryUserDefaults::persist(const QVariantMap&) {
    return true;
}

// Observers hear of the key even when the value was already the same or the key already absent.
void InMemoryUserDefaults::change(const QString& key, const std::optional<QVariant>& value) {
    {
        std::lock_guard lock(mutex_);
        const auto current = stored_.constFind(key);
        // Types are compared too, because QVariant finds integer 1 equal to double 1.0, and
        // replacing one with the other would be lost.
        const bool unchanged = value ? current != stored_.cend() &&
                                           current->metaType() == value->metaType() &&
                                           *current == *value
                                     : current == stored_.cend();
        if (!unchanged) {
            if (value)
                stored_.insert(key, *value);
            else
                stored_.remove(key);
            unsaved_ = true;
        }
        // Setting an unchanged value still retries an earlier write that failed.
        if (unsaved_)
            unsaved_ = !persist(stored_);
    }
    // Outside the lock, so that an observer may read the store again.
    changes_.onNext(key);
}

} // namespace orvo::platform
