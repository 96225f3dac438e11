#pragma once

#include "Tivani/Preferences/LocalStorage.h"

#include "platform/rx/Disposable.h"

#include <QString>

#include <array>

namespace orvo::app {

// The tray items' names, in the order their positions are seeded.
namespace StatusItemName {
inline const QString main = QStringLiteral("main_status_item");
inline const QString event = QStringLiteral("event_status_item");
inline const QString reminder = QStringLiteral("reminder_status_item");
} // namespace StatusItemName

// Where the tray keeps an item's position, and the application's own copy of it. The tray
// layer registers shown items in ascending stored position, which some hosts follow.
QString statusItemPositionKey(const QString& itemName);
QString savedStatusItemPositionKey(const QString& itemName);

// Once at start-up, before the items exist: every item without a saved copy gets a position
// (its stored one, else 100) and an equal copy.
void setInitialStatusItemPositions(LocalStorage& storage);

// Just before an item is shown: a saved copy above 0 becomes its position again.
void restoreStatusItemPreferredPosition(const QString& itemName, LocalStorage& storage);

// While the subscription lives, every new position above 0 of the item (each value once in a
// row) is copied to its saved key.
[[nodiscard]] platform::rx::Disposable mirrorStatusItemPosition(const QString& itemName,
                                                                LocalStorage& storage);

} // namespace orvo::app
