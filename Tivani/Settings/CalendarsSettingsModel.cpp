/*
 * Turns the calendar list model's streams and the text scaling into stored values with change
 * signals, and passes the user's toggles back. Each subscription stores a value that differs
 * before it signals, so a listener that calls the getters reads the new state. Toggles leave the
 * stored state alone: they go to the calendar list model, and the change shows here once the
 * matching list of ids comes back.
 */
#include "Tivani/Settings/CalendarsSettingsModel.h"

#include "Tivani/Settings/CalendarListViewModel.h"

#include "platform/rx/Map.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QStringList>

namespace orvo::app {
namespace rx = platform::rx;

namespace {

// Stores the value and reports whether it differs; a NaN always counts as a change.
template <typename T> bool assign(T& stored, const T& value) {
    if (stored == value)
        return false;
    stored = value;
    return true;
}

// A set drops order and duplicates, so a list that changes from A, B to B, A compares equal and
// sends no signal.
QSet<QString> setOf(const QStringList& ids) {
    return QSet<QString>(ids.cbegin(), ids.cend());
}

} // namespace

CalendarsSettingsModel::CalendarsSettingsModel(CalendarListViewModel& viewModel,
                                               rx::Observable<double> textScaling, QObject* parent)
    : QObject(parent), viewModel_(viewModel) {
    // The callbacks hold a guarded pointer instead of this, so one that runs after the model is
    // destroyed does nothing.
    QPointer<CalendarsSettingsModel> self(this);
    disposeBag_.insert((textScaling | rx::observeOnMainNow()).subscribe([self](double scale) {
        if (self && assign(self->textScale_, scale))
            Q_EMIT self->textScaleChanged();
    }));
    disposeBag_.insert((viewModel.calendars() |
                        rx::map([](const std::vector<core::CalendarModel>& calendars) {
                            return groupedByAccount(calendars);
                        }) |
                        rx::observeOnMainNow())
                           .subscribe([self](const std::vector<CalendarSection>& sections) {
                               if (self && assign(self->sections_, sections))
                                   Q_EMIT self->sectionsChanged();
                           }));
    disposeBag_.insert((viewModel.enabledCalendars() | rx::observeOnMainNow())
                           .subscribe([self](const QStringList& ids) {
                               if (self && assign(self->enabled_, setOf(ids)))
                                   Q_EMIT self->enabledChanged();
                           }));
    disposeBag_.insert((viewModel.nextEventCalendars() | rx::observeOnMainNow())
                           .subscribe([self](const QStringList& ids) {
                               if (self && assign(self->nextEvent_, setOf(ids)))
                                   Q_EMIT self->nextEventChanged();
                           }));
    disposeBag_.insert(
        (viewModel.showNextEvent() | rx::observeOnMainNow()).subscribe([self](bool show) {
            if (self && assign(self->showNextEvent_, show))
                Q_EMIT self->showNextEventChanged();
        }));
}

void CalendarsSettingsModel::setEnabled(const core::CalendarModel& calendar, bool on) {
    // The event carries only the id, not the wanted state. A request for the state already held
    // must therefore stop here, or it would go out as a toggle.
    if (on == isEnabled(calendar.id))
        return;
    viewModel_.toggleCalendar().onNext(calendar.id);
}

void CalendarsSettingsModel::toggleNextEvent(const core::CalendarModel& calendar) {
    viewModel_.toggleNextEvent().onNext(calendar.id);
}

void CalendarsSettingsModel::openSettings(const core::CalendarModel& calendar) {
    // The guarded pointer turns null when its widget is destroyed, so a presenter that is gone
    // counts as none.
    if (!presenter)
        return;
    Q_EMIT settingsRequested(calendar, presenter);
}

} // namespace orvo::app
