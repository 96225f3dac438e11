#pragma once

#include "Tivani/Agenda/AgendaData.h"
#include "Tivani/Agenda/AgendaEventActions.h"
#include "Tivani/Agenda/AgendaMode.h"

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventStatus.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvo::app {

class CalendarServiceProviding;
class LocalStorageProvider;
class ObservableDateProviding;
struct AgendaEditorRouter;

// The agenda window's one model: the mode and anchor date, the texts of the toolbar, the
// loaded calendars and events, up next, the loading flag and the error. Every view of the
// window reads it and calls it; it outlives the window, so a window opened again finds its
// mode, date, search and data as it left them. Main thread only; each observed property
// has its signal, sent only when the value changes.
class AgendaViewModel final : public QObject, public AgendaEventActions {
    Q_OBJECT
public:
    static inline const QString modeKey = QStringLiteral("orvo.agenda.mode");
    static constexpr std::size_t upcomingLimit = 6;

    struct Dependencies {
        std::shared_ptr<CalendarServiceProviding> service;
        LocalStorageProvider* localStorage = nullptr;
        // The calendar in use (the user's first weekday included) and the clock; a new
        // calendar (first weekday, time zone) rebuilds the periods and reloads.
        std::shared_ptr<ObservableDateProviding> dateProvider;
        // The debounce of data changes and the minute tick.
        platform::rx::SchedulerPtr scheduler;
        // Where load results arrive: the main thread.
        platform::rx::ImmediateSchedulerPtr deliveryScheduler;
        // Where a load's events are prepared: a worker thread in the application.
        platform::rx::ImmediateSchedulerPtr workScheduler;
        AgendaEditorRouter* editor = nullptr;
    };

    explicit AgendaViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~AgendaViewModel() override;

    // State and periods.
    AgendaMode mode() const { return mode_; }
    void setMode(AgendaMode mode);
    platform::Date anchor() const { return anchor_; }
    void setAnchor(platform::Date anchor);
    platform::Date now() const { return now_; }
    // The clock itself, not the minute-stepped `now`: "Today" jumps to it.
    platform::Date clockNow() const;
    const platform::Calendar& calendar() const override { return calendar_; }
    std::vector<platform::Date> visibleDays() const;
    platform::DateInterval visibleRange() const;
    QString title() const;
    void step(int periods);
    void show(platform::Date day, AgendaMode mode);

    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    const QString& quickEntryText() const { return quickEntryText_; }
    void setQuickEntryText(const QString& text);
    bool focusQuickEntry() const { return focusQuickEntry_; }
    void setFocusQuickEntry(bool focus);
    bool focusSearch() const { return focusSearch_; }
    void setFocusSearch(bool focus);

    // Whether the window is in use; while not, data changes and the minute tick do nothing.
    bool isActive() const { return isActive_; }
    void setActive(bool active) { isActive_ = active; }
    // Changes of mode and anchor inside a batch load once, when the outermost batch ends.
    int batchDepth() const { return batchDepth_; }
    void setBatchDepth(int depth) { batchDepth_ = depth; }
    bool batchNeedsReload() const { return batchNeedsReload_; }
    void setBatchNeedsReload(bool needed) { batchNeedsReload_ = needed; }

    // Loading and projections.
    const std::vector<core::CalendarModel>& calendars() const { return calendars_; }
    const std::vector<core::EventModel>& events() const;
    const std::vector<core::EventModel>& upcoming() const { return upcoming_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    void dismissError();
    void load(bool quiet);

    QStringList disabledCalendars() const;
    QStringList enabledCalendarIds() const;
    std::vector<std::pair<QString, std::vector<core::CalendarModel>>> calendarSections() const;
    // The loaded events that match the search, in window order; kept until the events or
    // the search change.
    const std::vector<core::EventModel>& filteredEvents() const;
    // The positions in `data()->events()` of the events that match the search: for views
    // that read a whole year, without copying the events.
    const std::vector<std::size_t>& matchingIndexes() const;
    std::vector<core::EventModel> events(platform::Date on) const;
    std::vector<core::EventModel> allDayEvents(platform::Date on) const;
    std::vector<core::EventModel> timedEvents(platform::Date on) const;
    // The same days as positions in `data()->events()`, for views that keep what the load
    // prepared (meeting links) beside each event instead of copying and searching again.
    std::vector<std::size_t> eventIndexes(platform::Date on) const;
    std::vector<std::size_t> timedEventIndexes(platform::Date on) const;
    std::vector<std::size_t> allDayEventIndexes(platform::Date on) const;
    // The loaded events' data, meeting links included; none before the first load.
    const std::shared_ptr<const AgendaData>& data() const { return data_; }
    bool hasMicrosoftAccount() const;

    // Actions.
    void submitQuickEntry();
    void newEvent(std::optional<platform::Date> at = std::nullopt,
                  std::optional<QString> title = std::nullopt);
    void toggle(const core::CalendarModel& calendar);
    void respond(const core::EventModel& event, core::EventStatus status) override;
    void remove(const core::EventModel& event, core::EventDeletionScope scope) override;
    void openEditor(const core::EventModel& event) override;
    void openDuplicate(const core::EventModel& event) override;
    void reschedule(const core::EventModel& event, platform::Date start, platform::Date end);

Q_SIGNALS:
    void modeChanged();
    void anchorChanged();
    void nowChanged();
    void calendarChanged();
    void searchTextChanged();
    void quickEntryTextChanged();
    void focusQuickEntryChanged();
    void focusSearchChanged();
    void calendarsChanged();
    void eventsChanged();
    void upcomingChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void disabledCalendarsChanged();

private:
    void askForReload();
    void loadUpcoming();
    void tickMinute();
    void rebuildCalendar(const platform::Calendar& calendar);
    platform::Date defaultNewEventDate() const;
    void replace(const core::EventModel& old, const core::EventModel& with);
    void setNow(platform::Date now);
    void setLoading(bool loading);
    void setErrorMessage(std::optional<QString> message);
    void setCalendars(std::vector<core::CalendarModel> calendars);
    void setData(std::shared_ptr<const AgendaData> data);
    void setUpcoming(std::vector<core::EventModel> upcoming);
    void failed(std::exception_ptr error, bool quiet);

    Dependencies deps_;
    AgendaMode mode_ = AgendaMode::week;
    platform::Date anchor_;
    QString searchText_;
    QString quickEntryText_;
    bool focusQuickEntry_ = false;
    bool focusSearch_ = false;
    std::vector<core::CalendarModel> calendars_;
    std::shared_ptr<const AgendaData> data_;
    std::vector<core::EventModel> upcoming_;
    bool isLoading_ = false;
    std::optional<QString> errorMessage_;
    // The text the user dismissed; a quiet reload failing with it again only logs.
    std::optional<QString> dismissedError_;
    platform::Date now_;
    bool isActive_ = true;
    int batchDepth_ = 0;
    bool batchNeedsReload_ = false;
    platform::Calendar calendar_;

    // The projections of the current data, search and calendar.
    struct Filter {
        const AgendaData* data = nullptr;
        QString query;
        std::vector<std::size_t> passing;
        // The same as a flag per event, for views that ask about one event at a time.
        std::vector<bool> passes;
        std::optional<std::vector<core::EventModel>> events;
    };
    mutable Filter filter_;
    struct Period {
        AgendaMode mode;
        platform::Date dayStart;
        platform::Calendar calendar;
        std::vector<platform::Date> days;
        QString title;
    };
    mutable std::optional<Period> period_;
    const Period& period() const;

    platform::rx::SerialDisposable loadDisposable_;
    platform::rx::SerialDisposable upcomingDisposable_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
