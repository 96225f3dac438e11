#pragma once

#include <QString>

namespace orvo::app {

// The two permissions the calendar service asks for.
enum class PrivacyEntity { calendars, reminders };

// "calendars" or "reminders": the permission's name in the list of suppressed access alerts.
QString privacyKey(PrivacyEntity entity);

} // namespace orvo::app
