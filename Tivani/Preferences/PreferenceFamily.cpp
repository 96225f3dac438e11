/*
 * Translates between typed preference values and what LocalStorage holds. Preference calls these
 * functions on every access, so they keep no state and look at the stored value anew each time.
 * Reads report no error: integers out of range are pulled to the nearest limit, and number lists
 * or dictionaries with an unfit element are dropped whole. Writes give the storage the value first
 * and the key second, the reverse of the order in the signatures here.
 */
#include "Tivani/Preferences/PreferenceFamily.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <limits>

namespace orvo::app {
namespace {

// For example 3,000,000,000 gives 2,147,483,647, where a plain cast would wrap it to a negative
// number.
int clampedToInt(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

// A list element that is a whole number within the range of int.
std::optional<int> wholeNumber(const QVariant& element) {
    // The exact type is asked for because toLongLong() would also convert: the text "3" and the
    // Boolean true would pass as 3 and 1.
    if (element.metaType() != QMetaType::fromType<qint64>())
        return std::nullopt;
    const qint64 value = element.toLongLong();
    // Refused rather than clamped, unlike clampedToInt(): an element pulled to the limit would be
    // a different element.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

bool PreferenceFamily<bool>::read(const LocalStorage& storage, const QString& key) {
    return storage.boolean(key);
}

void PreferenceFamily<bool>::write(LocalStorage& storage, const QString& key, const bool& value) {
    storage.set(value, key);
}

int PreferenceFamily<int>::read(const LocalStorage& storage, const QString& key) {
    return clampedToInt(storage.integer(key));
}

void PreferenceFamily<int>::write(LocalStorage& storage, const QString& key, const int& value) {
    storage.set(value, key);
}

unsigned PreferenceFamily<unsigned>::read(const LocalStorage& storage, const QString& key) {
    // Clamped while still signed and 64 bits wide. Cast directly, a stored -1 would become
    // 4,294,967,295; here it becomes 0.
    return static_cast<unsigned>(
        std::clamp<qint64>(storage.integer(key), 0, std::numeric_limits<unsigned>::max()));
}

void PreferenceFamily<unsigned>::write(LocalStorage& storage, const QString& key,
                                       const unsigned& value) {
    storage.set(value, key);
}

double PreferenceFamily<double>::read(const LocalStorage& storage, const QString& key) {
    return storage.doubleValue(key);
}

void PreferenceFamily<double>::write(LocalStorage& storage, const QString& key,
                                     const double& value) {
    storage.set(value, key);
}

QString PreferenceFamily<QString>::read(const LocalStorage& storage, const QString& key) {
    // A missing string and an empty one look the same to the caller; the optional family below
    // keeps them apart.
    return storage.string(key).value_or(QString());
}

void PreferenceFamily<QString>::write(LocalStorage& storage, const QString& key,
                                      const QString& value) {
    // Value and key are both strings here, so swapping them would still compile.
    storage.set(value, key);
}

std::optional<QString> PreferenceFamily<std::optional<QString>>::read(const LocalStorage& storage,
                                                                      const QString& key) {
    return storage.string(key);
}

void PreferenceFamily<std::optional<QString>>::write(LocalStorage& storage, const QString& key,
                                                     const std::optional<QString>& value) {
    // An invalid QVariant stands for "nothing" and leads to the key's removal; a present but empty
    // string is still passed on as a value.
    storage.set(value ? QVariant(*value) : QVariant(), key);
}

QStringList PreferenceFamily<QStringList>::read(const LocalStorage& storage, const QString& key) {
    return storage.stringArray(key).value_or(QStringList());
}

void PreferenceFamily<QStringList>::write(LocalStorage& storage, const QString& key,
                                          const QStringList& value) {
    storage.set(value, key);
}

QList<int> PreferenceFamily<QList<int>>::read(const LocalStorage& storage, const QString& key) {
    QList<int> numbers;
    for (const QVariant& element : storage.array(key).value_or(QVariantList())) {
        const auto number = wholeNumber(element);
        // One unfit element empties the whole result, even after others were appended: 1, "x", 3
        // reads as an empty list and not as 1, 3.
        if (!number)
            return {};
        numbers.append(*number);
    }
    return numbers;
}

void PreferenceFamily<QList<int>>::write(LocalStorage& storage, const QString& key,
                                         const QList<int>& value) {
    QVariantList list;
    list.reserve(value.size());
    for (const int number : value)
        list.append(number);
    storage.set(list, key);
}

StringDictionary PreferenceFamily<StringDictionary>::read(const LocalStorage& storage,
                                                          const QString& key) {
    StringDictionary dictionary;
    // Kept in a named map because both iterators have to come from the same object, which must
    // outlast the loop.
    const QVariantMap stored = storage.dictionary(key).value_or(QVariantMap());
    for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry) {
        // toString() would turn a number such as 5 into "5", so the type is checked before
        // converting.
        if (entry.value().metaType() != QMetaType::fromType<QString>())
            return {};
        dictionary.insert(entry.key(), entry.value().toString());
    }
    return dictionary;
}

void PreferenceFamily<StringDictionary>::write(LocalStorage& storage, const QString& key,
                                               const StringDictionary& value) {
    QVariantMap map;
    for (auto entry = value.cbegin(); entry != value.cend(); ++entry)
        map.insert(entry.key(), entry.value());
    storage.set(map, key);
}

std::optional<QByteArray>
PreferenceFamily<std::optional<QByteArray>>::read(const LocalStorage& storage, const QString& key) {
    return storage.data(key);
}

void PreferenceFamily<std::optional<QByteArray>>::write(LocalStorage& storage, const QString& key,
                                                        const std::optional<QByteArray>& value) {
    // Only an absent value becomes the invalid QVariant; an array of zero bytes is passed on as
    // data.
    storage.set(value ? QVariant(*value) : QVariant(), key);
}

} // namespace orvo::app
