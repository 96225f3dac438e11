#pragma once

#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeSuggestion.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;

namespace orvo::app {

class EventEditorViewModel;
class FindMeetingTimeModel;

// The "Find a time" row of the meeting card: shown while a timed event has invitees, and
// usable with a signed-in Microsoft 365 account. Pressing its button searches free slots for
// the invitees and opens the suggestion list in a popup under the button; choosing a slot
// moves the event to it. The row keeps its search model for as long as it exists.
class FindMeetingTimeRow : public QWidget {
    Q_OBJECT

public:
    explicit FindMeetingTimeRow(EventEditorViewModel& viewModel, QWidget* parent = nullptr);
    ~FindMeetingTimeRow() override;

    FindMeetingTimeModel& model() const { return *model_; }
    QPushButton* button() const { return button_; }
    // "Needs Microsoft 365 account", beside the button while no account is signed in.
    QLabel* accountNote() const { return accountNote_; }
    // Whether the row has anything to show: invitees on an event that is not all-day.
    bool isShown() const { return isShown_; }
    // The open suggestion list's window; none while closed.
    QFrame* popover() const { return popover_; }
    bool isPresented() const;

    // Starts a search for the editor's invitees and dates, and opens the list.
    void findTime();

private:
    void refresh();
    void openPopover();
    void apply(const core::MeetingTimeSuggestion& suggestion);

    EventEditorViewModel& viewModel_;
    FindMeetingTimeModel* model_;
    QPushButton* button_;
    QLabel* accountNote_;
    QPointer<QFrame> popover_;
    bool isShown_ = true;
    std::optional<bool> hasAccount_; // none until the first pass
};

} // namespace orvo::app
