#pragma once

#include "Tivani/Preferences/LocalStorage.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftSettings.h"

#include <memory>

namespace orvo::app {

// The Microsoft settings (client id, tenant) as texts in the user's preferences.
class PreferencesMicrosoftSettings final : public core::MicrosoftSettings {
public:
    // The storage outlives the settings.
    explicit PreferencesMicrosoftSettings(LocalStorage& storage) : storage_(storage) {}

    std::optional<QString> text(const QString& key) const override { return storage_.string(key); }
    void setText(const QString& key, const std::optional<QString>& value) override {
        if (value)
            storage_.set(*value, key);
        else
            storage_.removeObject(key);
    }

private:
    LocalStorage& storage_;
};

} // namespace orvo::app
