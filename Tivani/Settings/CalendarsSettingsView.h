#pragma once

#include "OrvoKit/Settings/OrvoSettingsPage.h"

#include <memory>

class QVBoxLayout;

namespace orvo::app {

class CalendarsSettingsModel;
class CalendarSettingsRow;
class LazyRows;

// The calendars page: one section per account with a row per calendar, or a note that sends
// the user to the calendar access control when there are none. Rows keep a fixed title size.
// A row is built when it first comes into view: with hundreds of calendars, building them all
// would hold up the page's first showing for the few a screen holds.
class CalendarsSettingsView : public kit::OrvoSettingsPage {
    Q_OBJECT
public:
    // The model outlives the page.
    explicit CalendarsSettingsView(CalendarsSettingsModel& model, QWidget* parent = nullptr);
    ~CalendarsSettingsView() override;

    // The empty-state note, or null while there are calendars.
    QWidget* emptyNote() const { return emptyNote_; }
    // The rows built so far, from the top: those a screen can hold, and those scrolled to.
    QList<CalendarSettingsRow*> rows() const;

private:
    void showSections();

    CalendarsSettingsModel& model_;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QWidget* emptyNote_ = nullptr;
    std::unique_ptr<LazyRows> lazyRows_;
};

} // namespace orvo::app
