#pragma once

#include "Tivani/EventEditor/EventEditorViewModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;

class QVBoxLayout;

namespace orvo::kit {
class OrvoToggle;
}

namespace orvo::app {

class CalendarPicker;
class DateTimeInput;
class EditorFooter;
class EditorHeader;
class EditorNotesRow;
class EditorScrollArea;
class EditorSection;
class EditorTextFieldRow;
class HighlightedTextInput;
class TimeZonePicker;

// The form of the event editor's window over one view model: header with the calendar
// picker, title, dates, alert, place, link and notes, and Cancel and Save. It binds every
// control to the model and asks the model's questions (discard changes, which occurrences,
// the failure) in window-modal dialogs that never block the event loop. It never grows past
// its screen: the cards scroll between the header and the footer, and the window is kept
// inside the screen's available area as it grows.
class EventEditorView : public QWidget {
    Q_OBJECT

public:
    using ViewModel = EventEditorViewModel;

    static constexpr int width = 480;
    static constexpr int padding = 20;
    static constexpr int spacing = 12;

    explicit EventEditorView(std::shared_ptr<EventEditorViewModel> viewModel,
                             QWidget* parent = nullptr);
    ~EventEditorView() override;

    EventEditorViewModel& viewModel() const { return *viewModel_; }

    // The form's parts, for the window's owner and its tests.
    CalendarPicker* calendarPicker() const { return calendarPicker_; }
    HighlightedTextInput* titleInput() const { return titleInput_; }
    kit::OrvoToggle* allDayToggle() const { return allDay_; }
    DateTimeInput* startInput() const { return start_; }
    DateTimeInput* endInput() const { return end_; }
    TimeZonePicker* timeZonePicker() const { return timeZone_; }
    QComboBox* alertPicker() const { return alert_; }
    EditorTextFieldRow* locationRow() const { return location_; }
    EditorTextFieldRow* urlRow() const { return url_; }
    EditorNotesRow* notesRow() const { return notes_; }
    EditorFooter* footer() const { return footer_; }
    // The cards between the header and the footer, scrolling when the screen is too short.
    EditorScrollArea* cardsArea() const { return cards_; }
    // The dialog on screen now, if any.
    QMessageBox* openDialog() const { return dialog_; }

    // The column of cards and where the meeting card (after the title) and the repeat card
    // (after the dates) stand in it; the further alerts share the first alert's card.
    QVBoxLayout* column() const { return column_; }
    int meetingSectionIndex() const;
    int repeatSectionIndex() const;
    EditorSection* alertsSection() const { return alertsSection_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToScreen();
    void keepWindowOnScreen();
    QWidget* makeTitleSection();
    QWidget* makeMeetingSection();
    EditorSection* makeDatesSection();
    EditorSection* makeAlertsSection();
    EditorSection* makeFieldsSection();
    void bindFields();
    void bindDialogs();

    void showTitle();
    void showCalendar();
    void showDates();
    void showTimeZone();
    void showNotesAccess();
    void showState();

    void showCloseConfirmation();
    void showScopeChoice();
    void showError();
    QMessageBox* makeDialog();

    std::shared_ptr<EventEditorViewModel> viewModel_;
    EditorScrollArea* cards_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    EditorHeader* header_ = nullptr;
    CalendarPicker* calendarPicker_ = nullptr;
    QWidget* titleSection_ = nullptr;
    QWidget* calendarCapsule_ = nullptr;
    HighlightedTextInput* titleInput_ = nullptr;
    EditorSection* datesSection_ = nullptr;
    kit::OrvoToggle* allDay_ = nullptr;
    DateTimeInput* start_ = nullptr;
    DateTimeInput* end_ = nullptr;
    TimeZonePicker* timeZone_ = nullptr;
    EditorSection* alertsSection_ = nullptr;
    QComboBox* alert_ = nullptr;
    EditorTextFieldRow* location_ = nullptr;
    EditorTextFieldRow* url_ = nullptr;
    EditorNotesRow* notes_ = nullptr;
    QWidget* readOnlyNotes_ = nullptr;
    EditorFooter* footer_ = nullptr;
    QPointer<QMessageBox> dialog_;
};

} // namespace orvo::app
