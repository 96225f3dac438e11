#pragma once

#include "Tivani/CalendarService/UnexpectedError.h"
#include "Tivani/Settings/CalendarSection.h"
#include "Tivani/Windows/HostingWindowController.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/Calendars/CalendarModel.h"
#include "platform/foundation/Date.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Scheduler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orvo::app {

class CalendarServiceProviding;

// What the new-reminder window edits: title, due date, all-day flag, notes and the list the
// reminder goes to; it loads the writable lists, picks the default one, creates the reminder
// and decides whether the window may close. It only creates reminders.
//
// Main thread only. Each signal fires only when its value really changed, except
// `errorChanged`, which fires on every write. Service answers arrive on `scheduler`; those that
// arrive after the model is gone are dropped.
class ReminderEditorViewModel : public QObject, public HostingWindowControllerDelegate {
    Q_OBJECT

public:
    // Starts loading the lists; `calendarService` outlives the model.
    ReminderEditorViewModel(platform::Date dueDate, CalendarServiceProviding& calendarService,
                            platform::rx::ImmediateSchedulerPtr scheduler,
                            QObject* parent = nullptr);
    ~ReminderEditorViewModel() override;

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    platform::Date dueDate() const { return dueDate_; }
    void setDueDate(platform::Date date);
    bool isAllDay() const { return isAllDay_; }
    void setAllDay(bool allDay);
    const QString& notes() const { return notes_; }
    void setNotes(const QString& notes);
    // The view's dialog and alert write false back when they are dismissed.
    bool isCloseConfirmationVisible() const { return isCloseConfirmationVisible_; }
    void setCloseConfirmationVisible(bool visible);
    bool isErrorVisible() const { return isErrorVisible_; }
    void setErrorVisible(bool visible);
    const std::vector<CalendarSection>& calendarSections() const { return calendarSections_; }
    const std::optional<QString>& selectedCalendarId() const { return selectedCalendarId_; }
    void setSelectedCalendarId(const std::optional<QString>& id);
    const std::optional<UnexpectedError>& error() const { return error_; }
    // A save is running: Save is disabled and further saves are ignored.
    bool isSaving() const { return isSaving_; }

    // Run once the window may go: after a save, or when the user discards the typed input.
    std::function<void()> onCloseConfirmed;

    // The chosen list's colour; clear while none is chosen or the choice matches no list.
    core::CalendarColor selectedCalendarColor() const;
    // A title that is not blank; the list, due date and notes play no part.
    bool hasValidInput() const;

    void confirmClose();
    void dismissError();
    // Creates the reminder, or does nothing while the input is incomplete, no list is chosen
    // or a save is already running.
    void saveReminder();
    // Typed title or notes ask for confirmation first.
    bool requestWindowClose() override;

Q_SIGNALS:
    void titleChanged();
    void dueDateChanged();
    void isAllDayChanged();
    void notesChanged();
    void isCloseConfirmationVisibleChanged();
    void isErrorVisibleChanged();
    void calendarSectionsChanged();
    void selectedCalendarIdChanged();
    void errorChanged();
    void isSavingChanged();

private:
    void loadCalendars();
    void setupCalendars(const std::vector<core::CalendarModel>& lists);
    void setCalendarSections(std::vector<CalendarSection> sections);
    void setError(std::optional<UnexpectedError> error);
    void setSaving(bool saving);

    QString title_;
    platform::Date dueDate_;
    bool isAllDay_ = false;
    QString notes_;
    bool isCloseConfirmationVisible_ = false;
    bool isErrorVisible_ = false;
    std::vector<CalendarSection> calendarSections_;
    std::optional<QString> selectedCalendarId_;
    std::optional<UnexpectedError> error_;
    bool isSaving_ = false;

    CalendarServiceProviding& calendarService_;
    platform::rx::ImmediateSchedulerPtr scheduler_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
