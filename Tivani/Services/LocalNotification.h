#pragma once

#include <QString>

#include <optional>

namespace orvo::app::LocalNotification {

// The application's own general notifications, by their category identifier.
enum class Category { newVersion, updated };

QString rawValue(Category category);
// None for any other text.
std::optional<Category> categoryFromRaw(const QString& raw);

} // namespace orvo::app::LocalNotification
