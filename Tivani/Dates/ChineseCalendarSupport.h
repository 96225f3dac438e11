#pragma once

#include <QStringList>

namespace orvo::app {

// Where the Chinese lunar calendar is offered.
class ChineseCalendarSupport {
public:
    ChineseCalendarSupport() = delete;

    // Whether any of the localisations is a Chinese one ("zh", "zh-Hans", "zh_TW"…).
    static bool isSupported(const QStringList& preferredLocalizations);
};

} // namespace orvo::app
