#pragma once

#include "RoridoDizi/Recurrence/RecurrencePreset.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace orvo::app {

class EditorBasics;

// The value of the editor's repeat menu: one of the fixed rules, or a rule that none of them
// expresses (the menu's last item, which opens the custom rule).
class RepeatChoice {
public:
    static RepeatChoice preset(core::RecurrencePreset preset) { return RepeatChoice(preset); }
    static RepeatChoice custom() { return RepeatChoice(std::nullopt); }

    // What the menu marks for the editor's rule of a series starting at `start`. The end of
    // repeat never decides it: a weekly rule ending on a date is still "every week".
    static RepeatChoice current(const EditorBasics& basics, platform::Date start,
                                const platform::Calendar& calendar);

    bool isCustom() const { return !preset_; }
    // None for the custom choice.
    const std::optional<core::RecurrencePreset>& presetValue() const { return preset_; }

    friend bool operator==(const RepeatChoice&, const RepeatChoice&) = default;
    std::size_t hashValue() const;

private:
    explicit RepeatChoice(std::optional<core::RecurrencePreset> preset) : preset_(preset) {}

    std::optional<core::RecurrencePreset> preset_;
};

} // namespace orvo::app

template <> struct std::hash<orvo::app::RepeatChoice> {
    std::size_t operator()(const orvo::app::RepeatChoice& choice) const noexcept {
        return choice.hashValue();
    }
};
