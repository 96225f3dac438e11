#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvo::core {

// A reminder's link, flag and tags, which the public item values do not carry everywhere.
// Tags compare in order.
struct ReminderExtras {
    std::optional<QUrl> url;
    bool flagged = false;
    QStringList tags;

    friend bool operator==(const ReminderExtras&, const ReminderExtras&) = default;
};

} // namespace orvo::core
