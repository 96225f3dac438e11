/*
 * Moves a tray item's position between two storage keys, the tray's own and a copy under the same
 * name with "saved " in front, so that a position lost from the first can be put back. The seeding
 * fills both keys, the mirror then carries later changes from the first key to the second, and the
 * restore carries the copy back. Values of 0 and below are not carried over in either direction.
 */
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"

#include <memory>

namespace orvo::app {

namespace {

constexpr qint64 seededPosition = 100;

// Absent, non-numeric and fractional junk all read as a whole number, 0 when nothing fits.
qint64 position(const LocalStorage& storage, const QString& key) {
    return storage.integer(key);
}

} // namespace

QString statusItemPositionKey(const QString& itemName) {
    return QStringLiteral("NSStatusItem Preferred Position ") + itemName;
}

QString savedStatusItemPositionKey(const QString& itemName) {
    return QStringLiteral("saved ") + statusItemPositionKey(itemName);
}

void setInitialStatusItemPositions(LocalStorage& storage) {
    for (const QString& name :
         {StatusItemName::main, StatusItemName::event, StatusItemName::reminder}) {
        const QString key = statusItemPositionKey(name);
        const QString savedKey = savedStatusItemPositionKey(name);
        if (position(storage, savedKey) != 0)
            continue;
        const qint64 current = position(storage, key);
        // A stored 250 is kept, while 0 or -3 gives 100.
        const qint64 value = current >= 1 ? current : seededPosition;
        storage.set(value, key);
        storage.set(value, savedKey);
    }
}

void restoreStatusItemPreferredPosition(const QString& itemName, LocalStorage& storage) {
    const qint64 saved = position(storage, savedStatusItemPositionKey(itemName));
    if (saved > 0)
        storage.set(saved, statusItemPositionKey(itemName));
}

platform::rx::Disposable mirrorStatusItemPosition(const QString& itemName, LocalStorage& storage) {
    const QString key = statusItemPositionKey(itemName);
    const QString savedKey = savedStatusItemPositionKey(itemName);
    // Shared with the lambda because it must outlive this call. 0 can mean "nothing copied yet",
    // since only numbers above 0 get that far.
    auto last = std::make_shared<qint64>(0);
    return storage.changedKeys().subscribe([&storage, key, savedKey, last](const QString& changed) {
        if (changed != key)
            return;
        const QVariant value = storage.object(key);
        bool isNumber = false;
        const qint64 number = value.toLongLong(&isNumber);
        // A key that lost its value or holds no number leaves the saved copy as it was, ready for
        // the next restore.
        if (!value.isValid() || !isNumber || number <= 0 || number == *last)
            return;
        *last = number;
        storage.set(number, savedKey);
    });
}

} // namespace orvo::app
