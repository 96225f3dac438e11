#pragma once

#include <QWidget>

class QLabel;

namespace orvo::app {

class EventEditorViewModel;

// Under a new event's invitees: how the invitations will go out (the Microsoft 365 account, an
// e-mail carrying the invitation file, or Outlook on the web). Hidden while no invitation
// will go out.
class InviteNoteRow : public QWidget {
    Q_OBJECT

public:
    explicit InviteNoteRow(EventEditorViewModel& viewModel, QWidget* parent = nullptr);

    // Whether a note is shown now, and its text.
    bool showsNote() const;
    QLabel* noteLabel() const { return note_; }

private:
    void showNote();

    EventEditorViewModel& viewModel_;
    QWidget* content_;
    QLabel* note_;
};

} // namespace orvo::app
