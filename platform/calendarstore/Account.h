#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace orvo::platform::calendarstore {

// What kind of account a folder of calendars stands for, read from its `type` file.
enum class AccountType { local, exchange, calDAV, mobileMe, subscribed, birthdays };

inline constexpr std::array<std::pair<AccountType, const char*>, 6> accountTypeRawValues{{
    {AccountType::local, "local"},
    {AccountType::exchange, "exchange"},
    {AccountType::calDAV, "caldav"},
    {AccountType::mobileMe, "mobileme"},
    {AccountType::subscribed, "subscribed"},
    {AccountType::birthdays, "birthdays"},
}};

QString rawValue(AccountType type);
std::optional<AccountType> accountTypeFromRaw(const QString& raw);

// An account: one folder at the root of the store, holding calendar folders.
struct Account {
    QString id;
    QString title;
    AccountType type = AccountType::local;
    // The user's own address in this account; attendees with it are the current user.
    std::optional<QString> email;

    friend bool operator==(const Account&, const Account&) = default;
};

} // namespace orvo::platform::calendarstore
