#pragma once

#include "OrvoKit/Foundation/OrvoPreferences.h"
#include "OrvoKit/Foundation/RawValue.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace orvo::kit {

// Remembers which settings pane was open last, as a string under one preferences key.
// What it gives back is always one of the valid identifiers or the fallback.
class OrvoPaneMemory {
public:
    static QString defaultKey() { return QStringLiteral("orvo.settings.lastPane"); }

    explicit OrvoPaneMemory(OrvoPreferences& preferences, QString key = defaultKey())
        : preferences_(&preferences), key_(std::move(key)) {}

    const QString& key() const { return key_; }

    QString restoreIdentifier(const QStringList& valid, const QString& fallback) const;
    void saveIdentifier(const QString& identifier);

    template <RawRepresentable T> T restore(const std::vector<T>& valid, T fallback) const {
        const std::optional<QString> stored = storedString();
        if (!stored)
            return fallback;
        const std::optional<T> value = fromRaw<T>(*stored);
        const bool isValid = std::any_of(valid.begin(), valid.end(), [&](T candidate) {
            return rawValue(candidate) == *stored;
        });
        return value && isValid ? *value : fallback;
    }

    template <RawRepresentable T> void save(T value) { saveIdentifier(rawValue(value)); }

private:
    std::optional<QString> storedString() const;

    OrvoPreferences* preferences_;
    QString key_;
};

} // namespace orvo::kit
