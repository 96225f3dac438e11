#pragma once

#include "Tivani/Settings/RxSetting.h"

#include "OrvoKit/Settings/OrvoPicker.h"

#include <QSignalBlocker>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

namespace orvo::kit {
class OrvoToggle;
class OrvoToggleRow;
} // namespace orvo::kit

namespace orvo::app {

// Ties a control to a setting both ways: the control shows the setting's value now and after
// every change, without announcing it as the user's; what the user does goes to `set`. The
// setting outlives the control.
namespace RxSettingBindings {

void bind(kit::OrvoToggleRow* row, RxSetting<bool>& setting);
void bind(kit::OrvoToggle* toggle, RxSetting<bool>& setting);
void bind(QLineEdit* field, RxSetting<QString>& setting);
// A label that shows a read-only text setting.
void show(QLabel* label, RxSetting<QString>& setting);
// The widget is enabled, or shown, while the switch is on (or off, with `whenOn` false).
void enable(QWidget* widget, RxSetting<bool>& setting, bool whenOn = true);
void reveal(QWidget* widget, RxSetting<bool>& setting, bool whenOn = true);
// Shows or hides a row of a settings section with its card cell and the line above it, so a
// hidden row leaves no gap; any other widget is simply shown or hidden.
void setRowVisible(QWidget* row, bool visible);

// A picker over (value, title) pairs; the picker's own values are the positions in `options`.
template <typename T>
kit::OrvoPicker* picker(const std::vector<std::pair<T, QString>>& options, RxSetting<T>& setting) {
    std::vector<kit::OrvoPickerOption> entries;
    for (std::size_t i = 0; i < options.size(); ++i)
        entries.push_back({QVariant(static_cast<int>(i)), options[i].second});
    auto position = [options](const T& value) {
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].first == value)
                return QVariant(static_cast<int>(i));
        return QVariant();
    };
    auto* control = new kit::OrvoPicker(std::move(entries), position(setting.value()));
    QObject::connect(&setting, &RxSettingSignals::changed, control, [control, &setting, position] {
        const QSignalBlocker blocker(control);
        control->setSelection(position(setting.value()));
    });
    QObject::connect(control, &kit::OrvoPicker::chosen, &setting,
                     [&setting, options](const QVariant& chosen) {
                         const int at = chosen.toInt();
                         if (at >= 0 && at < static_cast<int>(options.size()))
                             setting.set(options[static_cast<std::size_t>(at)].first);
                     });
    return control;
}

} // namespace RxSettingBindings

} // namespace orvo::app
