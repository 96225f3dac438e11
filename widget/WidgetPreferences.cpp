/*
 * Reads two values out of the application's preferences file and falls back to defaults for
 * whatever is missing. A file that gives no contents or does not decode yields the defaults as a
 * whole, while a value of the wrong type loses just that value.
 */
#include "widget/WidgetPreferences.h"

#include "platform/calendarstore/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/userdefaults/JsonFileUserDefaults.h"
#include "platform/userdefaults/UserDefaultsJson.h"

#include <QVariant>

namespace orvo::widget {
namespace {

constexpr std::int64_t maxPreferencesSize = 1024 * 1024;

} // namespace

QString WidgetPreferences::standardPath() {
    return platform::JsonFileUserDefaults::standardPath(QStringLiteral("com.mavelin.orvo.agenda"));
}

WidgetPreferences WidgetPreferences::read(const QString& path) {
    WidgetPreferences preferences;
    const auto file = platform::calendarstore::readWholeFile(path, maxPreferencesSize);
    if (!file)
        return preferences;
    QVariantMap values;
    try {
        values = platform::decodeUserDefaults(file->contents);
    } catch (const platform::JsonError&) {
        return preferences;
    }
    const QVariant store = values.value(QStringLiteral("orvo.localStore.path"));
    // The stored type is checked first because QVariant would turn a number into text and pass it
    // off as a path.
    if (store.typeId() == QMetaType::QString)
        preferences.localStorePath = store.toString();
    const QVariant disabled = values.value(QStringLiteral("disabled_calendars"));
    if (disabled.typeId() == QMetaType::QVariantList) {
        // Entries are judged one by one: "a", 3, "b" gives "a" and "b".
        for (const QVariant& id : disabled.toList()) {
            if (id.typeId() == QMetaType::QString)
                preferences.disabledCalendars.append(id.toString());
        }
    }
    return preferences;
}

} // namespace orvo::widget
