#pragma once

#include <optional>

namespace orvo::app {

class AutomaticUpdateChecking;

// The about pane's switch of the daily update check: shows the updater's own flag, as the
// updater reads it back after each write.
class AutomaticUpdatesModel {
public:
    // None when there is no updater or it cannot check automatically.
    static std::optional<AutomaticUpdatesModel> make(AutomaticUpdateChecking* updater);

    bool isOn() const { return isOn_; }
    // Writes the flag, then shows it as the updater keeps it.
    void set(bool on);
    // Reads the flag again (it may have changed elsewhere).
    void reload();

private:
    explicit AutomaticUpdatesModel(AutomaticUpdateChecking& updater);

    AutomaticUpdateChecking* updater_;
    bool isOn_ = false;
};

} // namespace orvo::app
