#pragma once

#include "OrvoKit/Foundation/OrvoPreferences.h"

#include "platform/rx/Disposable.h"

namespace orvo::app {

class LocalStorageProvider;

// The interface kit's preferences ("orvo.appearance", "orvo.orvito.visible",
// "orvo.settings.lastPane", "orvo.onboarding.completed") kept in the application's
// preferences store, with the store's change notice for each key passed on as `changed`.
class KitPreferences final : public kit::OrvoPreferences {
    Q_OBJECT
public:
    // The store must outlive this object.
    explicit KitPreferences(LocalStorageProvider& store, QObject* parent = nullptr);

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    LocalStorageProvider& store_;
    platform::rx::Disposable changes_;
};

} // namespace orvo::app
