#pragma once

#include "OrvoKit/Foundation/RawValue.h"

#include <QString>

#include <array>
#include <optional>

namespace orvo::app {

// What the agenda window shows around its anchor date. The raw values are stored in the
// preferences and carried by the main menu's mode items.
enum class AgendaMode { day, week, month, year, list };

inline constexpr std::array allAgendaModes{AgendaMode::day, AgendaMode::week, AgendaMode::month,
                                           AgendaMode::year, AgendaMode::list};

QString rawValue(AgendaMode mode);
// Exact, case-sensitive: "Month" or "" give no mode.
std::optional<AgendaMode> agendaModeFromRaw(const QString& raw);
// The picker's and the menu's label, in the user's language.
QString title(AgendaMode mode);

} // namespace orvo::app

template <> struct orvo::kit::RawValueTable<orvo::app::AgendaMode> {
    static constexpr std::array entries{
        RawEntry<app::AgendaMode>{app::AgendaMode::day, u"day"},
        RawEntry<app::AgendaMode>{app::AgendaMode::week, u"week"},
        RawEntry<app::AgendaMode>{app::AgendaMode::month, u"month"},
        RawEntry<app::AgendaMode>{app::AgendaMode::year, u"year"},
        RawEntry<app::AgendaMode>{app::AgendaMode::list, u"list"},
    };
};
