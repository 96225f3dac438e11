#pragma once

#include "platform/rx/Observable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace orvo::platform {

// The user's preferences as keyed values, over a registration domain of defaults that lives
// only for the run and is never stored. A value is a Boolean, a 64-bit integer, a double, a
// string, a byte buffer, or a list or string-keyed map of values.
//
// Implementations keep six operations; the typed reads are built on `object` and carry the
// store's coercions, so every implementation reads alike. Safe to call from any thread.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // Makes sure every write reached the disk; false when the last one could not be stored.
    virtual bool synchronize() = 0;
    // Replaces the defaults of the given keys for this run. Notifies nobody.
    virtual void registerDefaults(const QVariantMap& defaults) = 0;
    // Stores the value; an invalid QVariant removes the key. A value of any other type than
    // the ones above is refused and nothing changes.
    virtual void set(const QVariant& value, const QString& key) = 0;
    virtual void removeObject(const QString& key) = 0;
    // The stored value, else the registered default, else an invalid QVariant.
    virtual QVariant object(const QString& key) const = 0;
    // Emits the key after every write or removal, on the thread that made it.
    virtual rx::Observable<QString> changedKeys() const = 0;

    // Typed reads: none, false or zero when the key has no value or one of another type,
    // except for the coercions each one names.
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QVariantList> array(const QString& key) const;
    std::optional<QVariantMap> dictionary(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    // Only when every element is a string.
    std::optional<QStringList> stringArray(const QString& key) const;
    // A number is true unless zero; a string is true when it reads "yes" or "true" in any
    // case, or holds a number other than zero.
    bool boolean(const QString& key) const;
    // A Boolean reads as 0 or 1 and a string holding a number as that number.
    double doubleValue(const QString& key) const;
    // As `doubleValue`, a fraction cut towards zero and the result kept within 64 bits.
    qint64 integer(const QString& key) const;
};

} // namespace orvo::platform
