#pragma once

#include "Tivani/EventEditor/EditorSection.h"

#include <QList>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace orvo::kit {
class OrvoToggle;
}

namespace orvo::app {

class AttendeeSuggestionRow;
class EditorTextFieldRow;
class EventEditorViewModel;
class FindMeetingTimeRow;
class PeoplePhotos;

// The editor's card that makes an event a meeting: the Teams switch, and while the chosen
// calendar can carry invitees, the invitees field with the people suggested for what is
// typed, the addresses recognised so far and the find-a-time row; under it all, the
// explanation of the Teams switch when there is one. It keeps no state of its own: every
// value is the editor model's, and each change redraws only the part that shows it.
class MeetingEditorSection : public EditorSection {
    Q_OBJECT

public:
    // `photos` none: the shared photo service.
    explicit MeetingEditorSection(EventEditorViewModel& viewModel, PeoplePhotos* photos = nullptr,
                                  QWidget* parent = nullptr);
    ~MeetingEditorSection() override;

    // Appends a row to the invitees part, after the find-a-time row (the invitation note); it
    // shows and hides with that part, and gives way to the Teams hint while that shows, so
    // that one explanation, not two that disagree, says where Save sends the meeting.
    void addInviteesRow(QWidget* row);

    // The card's parts, for the window and its tests.
    kit::OrvoToggle* teamsToggle() const { return teams_; }
    QWidget* inviteesBlock() const { return invitees_; }
    EditorTextFieldRow* inviteesField() const { return field_; }
    QWidget* suggestionList() const { return suggestions_; }
    QList<AttendeeSuggestionRow*> suggestionRows() const;
    // The recognised addresses joined by " · "; empty while there are none.
    QString summaryText() const;
    QWidget* summaryLine() const { return summary_; }
    FindMeetingTimeRow* findTimeRow() const { return findTime_; }
    QLabel* teamsHint() const { return hint_; }

private:
    QWidget* makeInviteesBlock();
    void showTeams();
    void showInviteesText();
    void showSuggestions();
    void showState();

    EventEditorViewModel& viewModel_;
    PeoplePhotos* photos_;
    kit::OrvoToggle* teams_ = nullptr;
    QWidget* invitees_ = nullptr;
    QVBoxLayout* inviteesRows_ = nullptr;
    EditorTextFieldRow* field_ = nullptr;
    QWidget* suggestions_ = nullptr;
    QList<AttendeeSuggestionRow*> rows_; // the rows shown now
    QWidget* summary_ = nullptr;
    FindMeetingTimeRow* findTime_ = nullptr;
    QList<QWidget*> furtherRows_; // added by addInviteesRow
    QLabel* hint_ = nullptr;
};

} // namespace orvo::app
