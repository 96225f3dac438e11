#pragma once

#include "OrvoKit/Settings/OrvoSettingsPage.h"

class QVBoxLayout;

namespace orvo::app {

class CalendarsSettingsModel;
class CalendarSettingsRow;

// The calendars page: one section per account with a row per calendar, or a note that sends
// the user to the calendar access control when there are none. Rows keep a fixed title size.
class CalendarsSettingsView : public kit::OrvoSettingsPage {
    Q_OBJECT
public:
    // The model outlives the page.
    explicit CalendarsSettingsView(CalendarsSettingsModel& model, QWidget* parent = nullptr);

    // The empty-state note, or null while there are calendars.
    QWidget* emptyNote() const { return emptyNote_; }
    QList<CalendarSettingsRow*> rows() const;

private:
    void showSections();

    CalendarsSettingsModel& model_;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QWidget* emptyNote_ = nullptr;
};

} // namespace orvo::app
