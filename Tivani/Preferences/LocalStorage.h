#pragma once

#include "platform/userdefaults/UserDefaults.h"

namespace orvo::app {

// The keyed storage behind the preferences: the user defaults' operations, which the
// preferences store itself also offers for code that needs raw keyed access.
using LocalStorage = platform::UserDefaults;

} // namespace orvo::app
