#pragma once

#include "platform/foundation/Calendar.h"

#include <QStringList>

namespace orvo::app {

class LocalStorageProvider;

// Registers the default of every preference for this run; nothing is written, so a key the
// user never changed follows what is computed here at each start: the calendar's first
// weekday, and from the localisations the title-parsing language and the lunar calendar.
// Before that, a stored value of an older release's keys is moved to its new key. Called
// once at start-up, before anything reads a preference.
void registerDefaultPrefs(LocalStorageProvider& store, const platform::Calendar& calendar,
                          const QStringList& preferredLocalizations);

} // namespace orvo::app
