#pragma once

#include "Tivani/Settings/CalendarSettingsViewModel.h"

#include "platform/rx/DisposeBag.h"

#include <QDialog>

#include <memory>

class QLabel;
class QToolButton;

namespace orvo::app {

class BrowserPicker;
class Checkbox;

// The sheet of one calendar's options, over the settings window: holiday calendar, next
// event and its titles. Everything is written at once; Escape and the close button close it.
// A new sheet and model are made each time it opens.
class CalendarSettingsDialog : public QDialog {
    Q_OBJECT
public:
    CalendarSettingsDialog(std::unique_ptr<CalendarSettingsViewModel> viewModel,
                           QWidget* parent = nullptr);
    ~CalendarSettingsDialog() override;

    // Opens a sheet for the calendar over the presenter's window, which it blocks until the
    // sheet closes; the sheet deletes itself then.
    static CalendarSettingsDialog* present(std::unique_ptr<CalendarSettingsViewModel> viewModel,
                                           QWidget* presenter);

    Checkbox* holidayCalendarCheckbox() const { return holiday_; }
    Checkbox* showNextEventCheckbox() const { return showNextEvent_; }
    Checkbox* showNextEventTitleCheckbox() const { return showNextEventTitle_; }
    QToolButton* closeButton() const { return close_; }
    BrowserPicker* browserPicker() const { return browserPicker_; }

private:
    void bind(Checkbox* checkbox, const platform::rx::Observable<bool>& state,
              const platform::rx::Observer<bool>& changes);

    std::unique_ptr<CalendarSettingsViewModel> viewModel_;
    Checkbox* holiday_ = nullptr;
    Checkbox* showNextEvent_ = nullptr;
    Checkbox* showNextEventTitle_ = nullptr;
    QToolButton* close_ = nullptr;
    BrowserPicker* browserPicker_ = nullptr;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
