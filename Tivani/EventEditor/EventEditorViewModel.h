#pragma once

#include "Tivani/CalendarService/UnexpectedError.h"
#include "Tivani/EventEditor/CalendarMatching.h"
#include "Tivani/EventEditor/EditableEventFields.h"
#include "Tivani/EventEditor/EditorDateConversions.h"
#include "Tivani/EventEditor/EventAlert.h"
#include "Tivani/Controls/EventTitleHighlight.h"
#include "Tivani/EventEditor/InviteMail.h"
#include "Tivani/EventEditor/TitleReading.h"
#include "Tivani/Settings/CalendarSection.h"
#include "Tivani/Windows/HostingWindowController.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/Events/DateProviding.h"
#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventUpdate.h"
#include "RoridoDizi/Meetings/InviteDelivery.h"
#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Meetings/MeetingComposer.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/MeetingInstructions.h"
#include "RoridoDizi/Meetings/MeetingResult.h"
#include "RoridoDizi/QuickEntry/EventTitleParseResult.h"
#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Scheduler.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace orvo::core {
class ExternalLinkOpening;
}

namespace orvo::platform {
class UserDefaults;
}

namespace orvo::app {

class AttendeeDirectory;
class CalendarServiceProviding;
class EditorBasics;
class EventEditorSettings;
class InvitationComposer;
struct TitleRestoreFields;

// The model of one event editor window: a new event, an edited event or a duplicate. It
// holds every field the window edits, keeps start, end and the kept duration in step, reads
// a typed title as instructions (day, time, length, all-day words, repeat, "/calendar",
// Teams, invitees, place) and puts each field back when its phrase goes, and saves through
// the calendar service. Main thread only; each property has its change signal, sent only
// when the stored value really changed. `stateChanged` follows every change, for the values
// derived from several fields (validity, Teams and invitation eligibility, the hint).
class EventEditorViewModel final : public QObject, public HostingWindowControllerDelegate {
    Q_OBJECT

public:
    struct Dependencies {
        std::shared_ptr<CalendarServiceProviding> calendarService;
        std::shared_ptr<core::DateProviding> dateProvider;
        // Read once, at construction.
        std::shared_ptr<EventEditorSettings> settings;
        // Where service results arrive and the invitee search waits: the main thread.
        platform::rx::SchedulerPtr scheduler;
        // The organizer's remembered address and the stored composer choice.
        std::shared_ptr<platform::UserDefaults> preferences;
        // Opens Teams and Outlook on the web compose links (the workspace).
        std::shared_ptr<core::ExternalLinkOpening> linkOpener;
        std::shared_ptr<InvitationComposer> invitationComposer;
        // Whether the Teams application is installed, asked when a compose link is opened.
        std::function<bool()> isTeamsAppInstalled;
        // Reads a title off the main thread; the default runs the title and meeting parsers
        // on a worker thread.
        TitleReader titleReader;
    };

    // `startDate`: the new event's start, or the start of the event edited or duplicated.
    // `allowsNaturalLanguage`: whether this window may read its title at all (false for a
    // duplicate). Editing never reads the title.
    EventEditorViewModel(platform::Date startDate, std::optional<core::EventModel> editing,
                         Dependencies dependencies, bool allowsNaturalLanguage,
                         QObject* parent = nullptr);
    ~EventEditorViewModel() override;

    // Event fields.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    platform::Date startDate() const { return startDate_; }
    void setStartDate(platform::Date date);
    platform::Date endDate() const { return endDate_; }
    void setEndDate(platform::Date date);
    bool isAllDay() const { return isAllDay_; }
    void setAllDay(bool isAllDay);
    const QString& location() const { return location_; }
    void setLocation(const QString& location);
    const QString& url() const { return url_; }
    void setUrl(const QString& url);
    const QString& notes() const { return notes_; }
    void setNotes(const QString& notes);
    EventAlert selectedAlert() const { return selectedAlert_; }
    void setSelectedAlert(EventAlert alert);
    // The repeat rule, the further alerts and the availability; lives as long as the model.
    EditorBasics& basics() const { return *basics_; }
    const QString& selectedTimeZoneIdentifier() const { return selectedTimeZoneIdentifier_; }
    void setSelectedTimeZoneIdentifier(const QString& identifier);
    // The zone named by the identifier, else the date provider's zone.
    platform::TimeZone selectedTimeZone() const;
    // The date provider's calendar in the selected zone, made anew on each call: the day
    // boundaries and the repeat rule's days of this editor.
    platform::Calendar editorCalendar() const;
    bool isTeamsMeeting() const { return isTeamsMeeting_; }
    void setTeamsMeeting(bool isTeamsMeeting);
    const QString& attendeesText() const { return attendeesText_; }
    void setAttendeesText(const QString& text);
    const std::optional<QString>& selectedCalendarId() const { return selectedCalendarId_; }
    void setSelectedCalendarId(const std::optional<QString>& id);
    // The selected calendar's colour; clear when none is selected or it is not listed.
    core::CalendarColor selectedCalendarColor() const;

    // Calendars, grouped by account; empty until the list arrives.
    const std::vector<CalendarSection>& calendarSections() const { return calendarSections_; }

    // The service this editor reads and saves through.
    const std::shared_ptr<CalendarServiceProviding>& calendarService() const {
        return services_.calendarService;
    }

    // Editing.
    const std::optional<core::EventModel>& editingEvent() const { return editingEvent_; }
    bool isEditing() const { return editingEvent_.has_value(); }
    // Copies an event's fields into a new editor; the opener calls it right after making a
    // duplicate's model.
    void applyDuplicate(const core::EventModel& event);

    // Title reading.
    const std::vector<EventTitleHighlight>& titleHighlights() const { return titleHighlights_; }
    // The calendar a "/name" in the title matched; none without a match.
    const std::optional<QString>& matchedCalendarTitle() const { return matchedCalendarTitle_; }
    // Called after each applied read of the title (tests and the window wait on it).
    void setParseTitleFinished(std::function<void()> callback);

    // Invitees.
    std::vector<core::MeetingAttendee> attendees() const;
    const std::vector<core::MeetingAttendee>& attendeeSuggestions() const {
        return attendeeSuggestions_;
    }
    void pickSuggestion(const core::MeetingAttendee& attendee);
    // Lower-case addresses of the suggestions the Microsoft directory gave.
    const std::set<QString>& microsoftSuggestionEmails() const {
        return microsoftSuggestionEmails_;
    }
    void setAttendeeDirectory(std::shared_ptr<AttendeeDirectory> directory);
    bool canUseTeams() const;
    bool canInviteAttendees() const;
    std::optional<QString> teamsHint() const;
    // How a new event's invitations would go out now: none while editing or without invitees.
    core::InviteDelivery inviteDelivery() const;
    const std::optional<core::MeetingComposer>& composerOverride() const {
        return composerOverride_;
    }
    void setComposerOverride(std::optional<core::MeetingComposer> composer);

    // Unsaved changes and closing.
    QString cleanTitle() const;
    // False while an event of the Microsoft source is edited: its notes and link stay.
    bool notesEditable() const;
    std::optional<core::EventUpdate> eventUpdate() const;
    // The zone an edit of the event's times is written in.
    platform::TimeZone timeZoneForWriting(const EditableEventFields& original) const;
    bool hasUnsavedChanges() const;
    // The window asks before it closes: true when it may close now; otherwise the discard
    // confirmation shows.
    bool requestWindowClose() override;
    void confirmClose();
    bool isCloseConfirmationVisible() const { return isCloseConfirmationVisible_; }
    // The confirmation's cancel clears it.
    void setCloseConfirmationVisible(bool visible);
    // Closes the window; set by the opener.
    void setOnCloseConfirmed(std::function<void()> close);

    // Errors.
    const std::optional<UnexpectedError>& error() const { return error_; }
    bool isErrorVisible() const { return isErrorVisible_; }
    void dismissError();
    // Whether the error alert offers to open the meeting in Outlook on the web.
    bool canOpenInOutlook() const { return canOpenInOutlook_; }

    // Saving.
    std::optional<QUrl> parsedUrl() const;
    bool hasValidDateRange() const;
    bool hasValidInput() const;
    void saveEvent();
    void saveEdit(core::EventDeletionScope scope);
    bool isSaving() const { return isSaving_; }
    bool isScopeChoiceVisible() const { return isScopeChoiceVisible_; }
    // The scope dialog's cancel clears it.
    void setScopeChoiceVisible(bool visible);
    std::optional<core::MeetingDraft> meetingDraft() const;
    // Hands the new meeting to Teams or Outlook on the web (none: the window's or the
    // stored choice); the window closes only when the link was handed over.
    void openExternalComposer(std::optional<core::MeetingComposer> composer);
    const std::optional<QUrl>& lastJoinURL() const { return lastJoinURL_; }
    const std::optional<InviteMail>& lastInvite() const { return lastInvite_; }
    const std::optional<QString>& inviteNotice() const { return inviteNotice_; }

Q_SIGNALS:
    void titleChanged();
    void startDateChanged();
    void endDateChanged();
    void isAllDayChanged();
    void locationChanged();
    void urlChanged();
    void notesChanged();
    void selectedAlertChanged();
    void selectedTimeZoneIdentifierChanged();
    void isTeamsMeetingChanged();
    void attendeesTextChanged();
    void selectedCalendarIdChanged();
    void calendarSectionsChanged();
    void titleHighlightsChanged();
    void matchedCalendarTitleChanged();
    void attendeeSuggestionsChanged();
    void composerOverrideChanged();
    void isCloseConfirmationVisibleChanged();
    void errorChanged();
    void isErrorVisibleChanged();
    void canOpenInOutlookChanged();
    void isSavingChanged();
    void isScopeChoiceVisibleChanged();
    void lastJoinURLChanged();
    void lastInviteChanged();
    void inviteNoticeChanged();
    // After any change above, and after the basics changed.
    void stateChanged();

private:
    void setError(std::optional<UnexpectedError> error);
    void setErrorFrom(std::exception_ptr failure);
    void setSaving(bool saving);
    void setCanOpenInOutlook(bool value);
    void setEventDuration(double seconds);

    // Set-up.
    void loadEditedEvent(const core::EventModel& event);
    void loadCalendars();
    void setupCalendars(const std::vector<core::CalendarModel>& calendars);
    void loadSeriesRecurrence(const core::EventModel& event);

    // Field observers.
    void startDateDidChange(platform::Date previous);
    void endDateDidChange(platform::Date previous);

    // Conversions.
    void adjustDatesForAllDayChange();
    void preserveWallClockTime(const platform::TimeZone& from);
    void setAllDayStartDatePreservingSpan(platform::Date day);

    // Title cycle.
    void parseTitleInstructions();
    static QCoro::Task<void> parseTitleInstructionsAsync(QPointer<EventEditorViewModel> model,
                                                         std::uint64_t run);
    void applyTitleReading(const TitleReading& reading);
    void restoreParsedValues(const core::EventTitleParseResult& previous,
                             const core::EventTitleParseResult& next);
    void captureRestoreValues(const core::EventTitleParseResult& previous,
                              const core::EventTitleParseResult& next);
    void captureAllDayRestoreState();
    void restoreParsedDuration();
    void restoreParsedEndTime();
    void restoreParsedAllDay(bool durationRemains);
    void restoreParsedDate();
    void restoreParsedTime();
    std::vector<EventTitleHighlight> tokenHighlights() const;
    void applyCalendarInstruction();
    void applyParsedDateAndTime();
    void applyParsedDuration();
    void applyParsedEndTime();
    void alignToRecurrence();
    void applyMeetingInstructions(const core::MeetingInstructions& instructions,
                                  std::vector<EventTitleHighlight>& highlights);
    void applyParsedLocation();
    void applyParsedAttendees();
    std::optional<core::CalendarModel> findCalendar(const QString& query) const;
    void setTitleHighlights(std::vector<EventTitleHighlight> highlights);
    void setMatchedCalendarTitle(std::optional<QString> title);

    // Invitees.
    void searchAttendeeSuggestions();
    void setAttendeeSuggestions(std::vector<core::MeetingAttendee> suggestions);

    // Saving.
    void saveNewEvent();
    void createMeeting(core::MeetingDraft draft);
    static QCoro::Task<void> finishCreatedMeeting(QPointer<EventEditorViewModel> model,
                                                  core::MeetingDraft draft,
                                                  core::MeetingResult result);
    static QCoro::Task<void> sendInviteIfNeeded(QPointer<EventEditorViewModel> model,
                                                core::MeetingDraft draft,
                                                core::MeetingResult result);
    void reportFailedCreate(std::exception_ptr failure, bool isTeamsMeeting);

    void emitState();
    core::MeetingComposer storedComposer() const;
    void setLastJoinURL(std::optional<QUrl> url);
    void setLastInvite(std::optional<InviteMail> mail);
    void setInviteNotice(std::optional<QString> notice);

    // Event fields.
    QString title_;
    platform::Date startDate_;
    platform::Date endDate_;
    bool isAllDay_ = false;
    QString location_;
    QString url_;
    QString notes_;
    EventAlert selectedAlert_ = EventAlert::none;
    std::unique_ptr<EditorBasics> basics_;
    QString selectedTimeZoneIdentifier_;
    bool isTeamsMeeting_ = false;
    QString attendeesText_;
    std::optional<QString> selectedCalendarId_;

    // Invitation mail.
    std::optional<InviteMail> lastInvite_;
    std::optional<QString> inviteNotice_;

    // Window state.
    bool isCloseConfirmationVisible_ = false;
    bool isErrorVisible_ = false;
    bool isSaving_ = false;
    std::optional<QUrl> lastJoinURL_;
    bool canOpenInOutlook_ = false;
    std::optional<UnexpectedError> error_;
    bool isScopeChoiceVisible_ = false;
    std::function<void()> onCloseConfirmed_;
    std::optional<core::MeetingComposer> composerOverride_;

    // Invitees and suggestions.
    std::shared_ptr<AttendeeDirectory> attendeeDirectory_;
    std::map<QString, QString> pickedNames_;
    std::vector<core::MeetingAttendee> attendeeSuggestions_;
    std::set<QString> microsoftSuggestionEmails_;
    platform::rx::Disposable suggestionTask_;
    platform::rx::Disposable suggestionSubscription_;

    // Title reading.
    std::optional<QString> locationFromTitle_;
    std::optional<QString> attendeesFromTitle_;
    QStringList emailsFromTitle_;
    core::MeetingInstructions meetingInstructions_;
    bool userToggledTeams_ = false;
    bool isApplyingParsedMeeting_ = false;
    std::optional<QString> matchedCalendarTitle_;
    std::vector<EventTitleHighlight> titleHighlights_;
    core::EventTitleParseResult parsedTitle_;
    std::optional<QString> defaultCalendarId_;
    // A duplicate's original calendar, its default when it can take new events.
    std::optional<QString> duplicatedCalendarId_;
    bool hasCalendarInstruction_ = false;
    std::unique_ptr<TitleRestoreFields> restore_;
    std::uint64_t parseRun_ = 0;
    std::function<void()> parseTitleFinished_;

    std::vector<CalendarSection> calendarSections_;
    CalendarMatcher calendarMatcher_;

    // Dates.
    double eventDuration_ = 3600;
    bool isSyncingDates_ = false;
    // Set while an event that was timed in this editor is all-day.
    std::optional<TimedBeforeAllDay> timedBeforeAllDay_;

    // Editing.
    std::optional<core::EventModel> editingEvent_;
    std::optional<EditableEventFields> originalFields_;

    // Services and settings.
    Dependencies services_;
    bool naturalLanguageEventInputEnabled_ = false;
    core::EventTitleParserLanguage naturalLanguageEventInputLanguage_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
