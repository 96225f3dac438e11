#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvo::core {

// Who is signed in to Microsoft 365.
struct MicrosoftAccount {
    QString name;
    QString email;
    std::optional<QString> tenantId;

    // The keychain form: {"name", "email", "tenantId"}; an absent tenant id is left out.
    QByteArray toJson() const;
    // Throws platform::JsonError when "name" or "email" is missing or not a string, or
    // "tenantId" is neither a string, null nor missing.
    static MicrosoftAccount fromJson(const QByteArray& bytes);

    friend bool operator==(const MicrosoftAccount&, const MicrosoftAccount&) = default;
};

} // namespace orvo::core
