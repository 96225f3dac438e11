#pragma once

#include "Tivani/Settings/CalendarSection.h"

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <vector>

namespace orvo::app {

class CalendarListViewModel;

// What the calendars page and the calendars menu show: the calendars by account, which are
// on, which feed the next event, and the text size. Each property signals only when it
// receives a different value, so a toggle redraws only the rows whose state changed.
//
// Main thread only; the calendar list model outlives it.
class CalendarsSettingsModel : public QObject {
    Q_OBJECT
public:
    CalendarsSettingsModel(CalendarListViewModel& viewModel,
                           platform::rx::Observable<double> textScaling, QObject* parent = nullptr);

    const std::vector<CalendarSection>& sections() const { return sections_; }
    bool isEnabled(const QString& calendarId) const { return enabled_.contains(calendarId); }
    bool isInNextEvent(const QString& calendarId) const { return nextEvent_.contains(calendarId); }
    bool showNextEvent() const { return showNextEvent_; }
    double textScale() const { return textScale_; }

    // The switch's write: only a change of state reaches the calendar list model; the switch
    // shows the new state when the model's enabled list comes back.
    void setEnabled(const core::CalendarModel& calendar, bool on);
    void toggleNextEvent(const core::CalendarModel& calendar);
    // Asks the presenter, when there is one, to open the calendar's own settings.
    void openSettings(const core::CalendarModel& calendar);

    CalendarListViewModel& viewModel() const { return viewModel_; }
    // The widget over which the calendar's settings open; none in the menu.
    QPointer<QWidget> presenter;

Q_SIGNALS:
    void sectionsChanged();
    void enabledChanged();
    void nextEventChanged();
    void showNextEventChanged();
    void textScaleChanged();
    void settingsRequested(const core::CalendarModel& calendar, QWidget* presenter);

private:
    CalendarListViewModel& viewModel_;
    std::vector<CalendarSection> sections_;
    QSet<QString> enabled_;
    QSet<QString> nextEvent_;
    bool showNextEvent_ = false;
    double textScale_ = 1.0;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
