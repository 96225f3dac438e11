#pragma once

#include <QString>

#include <optional>

namespace orvo::core {

// The user's settings that the Microsoft side reads and the accounts page writes. The
// application passes its preferences store; tests pass a map.
class MicrosoftSettings {
public:
    virtual ~MicrosoftSettings() = default;

    virtual std::optional<QString> text(const QString& key) const = 0;
    // No value removes the key.
    virtual void setText(const QString& key, const std::optional<QString>& value) = 0;
};

} // namespace orvo::core
