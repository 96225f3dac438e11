// Temporary bodies of the operations still being written; each file named after its concern
// replaces its part of this one.
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "Tivani/EventEditor/TitleRestore.h"

namespace orvo::app {

// Gives the editor's operations fixed, neutral results: every action except confirmClose returns
// without effect, and the optional queries hold no value. hasValidInput answers false whatever the
// fields hold, while notesEditable and requestWindowClose answer true. Only cleanTitle,
// hasValidDateRange and confirmClose look at the object's own state.
void EventEditorViewModel::parseTitleInstructions() {}
std::vector<core::MeetingAttendee> EventEditorViewModel::attendees() const { return {}; }
void EventEditorViewModel::pickSuggestion(const core::MeetingAttendee&) {}
bool EventEditorViewModel::canUseTeams() const { return false; }
bool EventEditorViewModel::canInviteAttendees() const { return false; }
std::optional<QString> EventEditorViewModel::teamsHint() const { return std::nullopt; }
void EventEditorViewModel::searchAttendeeSuggestions() {}
QString EventEditorViewModel::cleanTitle() const { return title_.trimmed(); }
bool EventEditorViewModel::notesEditable() const { return true; }
std::optional<core::EventUpdate> EventEditorViewModel::eventUpdate() const { return std::nullopt; }
bool EventEditorViewModel::hasUnsavedChanges() const { return false; }
bool EventEditorViewModel::requestWindowClose() { return true; }
// The callback is optional: until onCloseConfirmed_ is set, confirming has no effect.
void EventEditorViewModel::confirmClose() {
    if (onCloseConfirmed_)
        onCloseConfirmed_();
}
void EventEditorViewModel::dismissError() {}
void EventEditorViewModel::applyDuplicate(const core::EventModel&) {}
std::optional<QUrl> EventEditorViewModel::parsedUrl() const { return std::nullopt; }
// The end must be strictly later, so 14:00 to 14:00 is rejected and 14:00 to 14:01 passes.
bool EventEditorViewModel::hasValidDateRange() const { return endDate_ > startDate_; }
bool EventEditorViewModel::hasValidInput() const { return false; }
void EventEditorViewModel::saveEvent() {}
void EventEditorViewModel::saveEdit(core::EventDeletionScope) {}
std::optional<core::MeetingDraft> EventEditorViewModel::meetingDraft() const { return std::nullopt; }
void EventEditorViewModel::openExternalComposer(std::optional<core::MeetingComposer>) {}

TitleReading readTitle(const TitleReadingRequest&) { return {}; }
TitleReader workerTitleReader() { return {}; }

} // namespace orvo::app
