/*
 * Identifies an account by value, with equality and hash over the same two fields, so it can serve
 * as a key in unordered containers.
 */
#pragma once

#include "RoridoDizi/Hashing.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvo::core {

// The account a calendar belongs to.
struct CalendarAccount {
    QString title; // the account's display name
    std::optional<QString> email;

    friend bool operator==(const CalendarAccount&, const CalendarAccount&) = default;
    // A field left out of equality must stay out here too.
    std::size_t hashValue() const { return Hasher().combine(title).combine(email).finalize(); }
};

} // namespace orvo::core

template <> struct std::hash<orvo::core::CalendarAccount> {
    std::size_t operator()(const orvo::core::CalendarAccount& account) const noexcept {
        return account.hashValue();
    }
};
