#pragma once

#include "OrvoKit/Foundation/OrvoPreferences.h"

#include <QHash>

namespace orvo::test {

// Preferences kept in memory, announcing every write and removal like the real store.
class InMemoryPreferences : public kit::OrvoPreferences {
    Q_OBJECT
public:
    QVariant value(const QString& key) const override { return values_.value(key); }
    void setValue(const QString& key, const QVariant& value) override {
        values_.insert(key, value);
        ++writes_;
        Q_EMIT changed(key);
    }
    void remove(const QString& key) override {
        values_.remove(key);
        Q_EMIT changed(key);
    }

    int writes() const { return writes_; }

private:
    QHash<QString, QVariant> values_;
    int writes_ = 0;
};

} // namespace orvo::test
