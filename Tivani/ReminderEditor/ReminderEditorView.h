#pragma once

#include "Tivani/ReminderEditor/ReminderEditorViewModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace orvo::kit {
class OrvoToggle;
}

namespace orvo::app {

class CalendarPicker;
class DateTimeInput;
class EditorFooter;
class EditorNotesTextView;

// The new-reminder page: the list picker in the header, the title, the all-day switch and the
// due date, the notes and Save/Cancel; over it the confirmation before typed input is thrown
// away and the error alert. Every value and action is the model's; the page only binds them.
class ReminderEditorView : public QWidget {
    Q_OBJECT

public:
    using ViewModel = ReminderEditorViewModel;

    explicit ReminderEditorView(std::shared_ptr<ReminderEditorViewModel> viewModel,
                                QWidget* parent = nullptr);
    ~ReminderEditorView() override;

    CalendarPicker* listPicker() const { return listPicker_; }
    QLineEdit* titleField() const { return titleField_; }
    kit::OrvoToggle* allDaySwitch() const { return allDaySwitch_; }
    DateTimeInput* dueDateInput() const { return dueDateInput_; }
    EditorNotesTextView* notesView() const { return notes_; }
    EditorFooter* footer() const { return footer_; }
    // The confirmation or the alert while one shows; null otherwise.
    QMessageBox* closeConfirmation() const { return closeConfirmation_; }
    QMessageBox* errorAlert() const { return errorAlert_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeTitleSection();
    QWidget* makeDateSection();
    void bindModel();
    void updateSaveEnabled();
    void updateList();
    void updateCloseConfirmation();
    void updateErrorAlert();

    std::shared_ptr<ReminderEditorViewModel> viewModel_;
    CalendarPicker* listPicker_ = nullptr;
    QLabel* circle_ = nullptr;
    QLineEdit* titleField_ = nullptr;
    kit::OrvoToggle* allDaySwitch_ = nullptr;
    DateTimeInput* dueDateInput_ = nullptr;
    EditorNotesTextView* notes_ = nullptr;
    EditorFooter* footer_ = nullptr;
    QPointer<QMessageBox> closeConfirmation_;
    QPointer<QMessageBox> errorAlert_;
    bool autoFocus_ = false;
};

} // namespace orvo::app
