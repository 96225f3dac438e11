/*
 * Converts notification categories to their identifier text and back through one shared table, so
 * the two directions agree.
 */
#include "Tivani/Services/LocalNotification.h"

#include <array>
#include <utility>

namespace orvo::app::LocalNotification {
namespace {

// A category without a row here becomes an empty text and is never recognised.
constexpr std::array<std::pair<Category, const char*>, 2> kRawValues{{
    {Category::newVersion, "newVersion"},
    {Category::updated, "updated"},
}};

} // namespace

QString rawValue(Category category) {
    for (const auto& [candidate, raw] : kRawValues) {
        if (candidate == category)
            return QLatin1String(raw);
    }
    return {};
}

std::optional<Category> categoryFromRaw(const QString& raw) {
    for (const auto& [category, candidate] : kRawValues) {
        // The comparison is case-sensitive: "Updated" gives none.
        if (raw == QLatin1String(candidate))
            return category;
    }
    return std::nullopt;
}

} // namespace orvo::app::LocalNotification
