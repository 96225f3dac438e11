#pragma once

#include "OrvoKit/Settings/OrvoSettingsPage.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

namespace orvo::kit {
class OrvoPreferences;
class OrvoSection;
} // namespace orvo::kit

namespace orvo::app {

class AppearanceSettingsModel;
class SettingsSliderRow;

// The appearance page: the kit's light, dark or automatic choice, the popover's transparency,
// and the sizes of the text, the month grid and the next-event item. The width beside a
// camera housing is offered only while a screen has one.
class AppearanceSettingsView : public kit::OrvoSettingsPage {
    Q_OBJECT
public:
    // The model and the kit's preferences outlive the page. `screenHasNotch` tells whether
    // the screen has a camera housing, now and after each change.
    AppearanceSettingsView(AppearanceSettingsModel& model, kit::OrvoPreferences& kitPreferences,
                           platform::rx::Observable<bool> screenHasNotch,
                           QWidget* parent = nullptr);

    QWidget* detectNotchRow() const { return detectNotchRow_; }
    SettingsSliderRow* notchLengthRow() const { return notchLengthRow_; }

private:
    void addNotchRows(kit::OrvoSection* section, platform::rx::Observable<bool> screenHasNotch);

    AppearanceSettingsModel& model_;
    QWidget* detectNotchRow_ = nullptr;
    SettingsSliderRow* notchLengthRow_ = nullptr;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
