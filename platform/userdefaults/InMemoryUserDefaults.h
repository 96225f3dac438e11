#pragma once

#include "platform/rx/PublishSubject.h"
#include "platform/userdefaults/UserDefaults.h"

#include <mutex>

namespace orvo::platform {

// User defaults held in memory: what tests hand the preferences store, and the base of the
// file-backed store, which keeps the same values and only adds `persist`.
class InMemoryUserDefaults : public UserDefaults {
public:
    InMemoryUserDefaults() = default;

    bool synchronize() override;
    void registerDefaults(const QVariantMap& defaults) override;
    void set(const QVariant& value, const QString& key) override;
    void removeObject(const QString& key) override;
    QVariant object(const QString& key) const override;
    rx::Observable<QString> changedKeys() const override;

    // What is stored, without the registered defaults.
    QVariantMap storedValues() const;

protected:
    // Starts from values already stored (normalised, as `persist` was given them).
    explicit InMemoryUserDefaults(QVariantMap stored) : stored_(std::move(stored)) {}

    // Called under the store's lock after every change with all stored values; false when
    // they could not be kept, and then they are offered again at the next change or at
    // `synchronize`.
    virtual bool persist(const QVariantMap& stored);

private:
    // Stores or (with none) removes the value, then tells the observers of the key.
    void change(const QString& key, const std::optional<QVariant>& value);

    mutable std::mutex mutex_;
    QVariantMap stored_;
    QVariantMap registered_;
    bool unsaved_ = false;
    rx::PublishSubject<QString> changes_;
};

} // namespace orvo::platform
