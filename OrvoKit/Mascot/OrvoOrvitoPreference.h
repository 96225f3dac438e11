#pragma once

#include <QString>

namespace orvo::kit {

class OrvoPreferences;

// Whether the mascot may show up: a Boolean preference, true for shown.
class OrvoOrvitoPreference {
public:
    OrvoOrvitoPreference() = delete;

    static QString defaultsKey() { return QStringLiteral("orvo.orvito.visible"); }
    // The stored Boolean; the caller's default when nothing, or something else, is stored.
    static bool isVisible(const OrvoPreferences& preferences, bool defaultVisible);
};

} // namespace orvo::kit
