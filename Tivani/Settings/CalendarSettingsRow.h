#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace orvo::kit {
class OrvoToggle;
}

namespace orvo::app {

class CalendarsSettingsModel;

// One calendar of the calendars page or menu: its colour, its title, a mark when it is a
// subscription, the next-event button while the next-event item is on, the settings button
// (page only) and the switch. The row follows the model and redraws only itself.
class CalendarSettingsRow : public QWidget {
    Q_OBJECT
public:
    // The model outlives the row.
    CalendarSettingsRow(CalendarsSettingsModel& model, core::CalendarModel calendar,
                        bool showsSettings, double titleSize, QWidget* parent = nullptr);

    const core::CalendarModel& calendar() const { return calendar_; }
    kit::OrvoToggle* enableSwitch() const { return switch_; }
    QToolButton* nextEventButton() const { return nextEvent_; }
    QToolButton* settingsButton() const { return settings_; }
    QLabel* titleLabel() const { return title_; }
    // The size the title is drawn at, in points.
    void setTitleSize(double points);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showEnabled();
    void showNextEvent();
    void paintSymbols();

    CalendarsSettingsModel& model_;
    core::CalendarModel calendar_;
    QLabel* dot_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subscribed_ = nullptr;
    QToolButton* nextEvent_ = nullptr;
    QToolButton* settings_ = nullptr;
    kit::OrvoToggle* switch_ = nullptr;
};

} // namespace orvo::app
