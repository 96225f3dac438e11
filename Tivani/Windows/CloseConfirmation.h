#pragma once

class QMessageBox;
class QPushButton;

namespace orvo::app {

// The question an editor asks before it closes with unsaved changes, shared by the event and
// reminder editors: "Discard all changes" as its text, above "Continue editing" (the default
// and Escape, which keeps the window and its values) and "Discard all changes" (destructive).
// The text is there so the sheet says what it asks when no click on Cancel led to it, as when
// the user quits the program with an editor open.
struct CloseConfirmation {
    QPushButton* keep = nullptr;
    QPushButton* discard = nullptr;

    // Fills `box`, made by the editor over its window, with the question and its buttons; the
    // system's termination cancels it (OpenQuestion.h).
    static CloseConfirmation askIn(QMessageBox* box);
};

} // namespace orvo::app
