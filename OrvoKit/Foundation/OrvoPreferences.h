#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace orvo::kit {

// Where the kit keeps its few preferences ("orvo.appearance", "orvo.orvito.visible", …).
// The application hands the kit its preferences store through this interface; views that
// show a preference follow `changed`, so a value written anywhere shows everywhere at once.
class OrvoPreferences : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // An invalid QVariant when nothing is stored under the key.
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    bool contains(const QString& key) const { return value(key).isValid(); }

Q_SIGNALS:
    void changed(const QString& key);
};

} // namespace orvo::kit
