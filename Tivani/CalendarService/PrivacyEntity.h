#pragma once

#include <QString>
#include <QUrl>

namespace orvo::app {

// The two permissions the calendar service asks for.
enum class PrivacyEntity { calendars, reminders };

// "calendars" or "reminders": the permission's name in the list of suppressed access alerts
// and in its settings address.
QString privacyKey(PrivacyEntity entity);

// The settings page where the user grants the permission.
QUrl privacySettingsAddress(PrivacyEntity entity);

} // namespace orvo::app
