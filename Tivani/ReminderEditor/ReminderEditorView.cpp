/*
 * Lays out the page on which a reminder is edited and keeps it in step with its view model. The
 * constructor builds the widgets from top to bottom, and bindModel() then fills and connects them.
 * User edits go to the model's setters; the model's change signals come back and refresh the
 * widgets. The two message boxes follow flags in the model: a flag opens or closes its box, and
 * the user's answer is reported back to the model.
 */
#include "Tivani/ReminderEditor/ReminderEditorView.h"

#include "Tivani/EditorSections/CalendarPicker.h"
#include "Tivani/EditorSections/DateTimeInput.h"
#include "Tivani/EventEditor/EditorDivider.h"
#include "Tivani/EventEditor/EditorFooter.h"
#include "Tivani/EventEditor/EditorHeader.h"
#include "Tivani/EventEditor/EditorIcon.h"
#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/EventEditor/EditorNotesRow.h"
#include "Tivani/EventEditor/EditorNotesTextView.h"
#include "Tivani/EventEditor/EditorRow.h"
#include "Tivani/EventEditor/EditorSection.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "Tivani/Strings/Strings.h"
#include "Tivani/Windows/CloseConfirmation.h"
#include "Tivani/Windows/OpenQuestion.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Settings/OrvoToggle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo::app {
namespace {

// Less the margin on both sides, the sections get 380 - 2 * 20 = 340 pixels.
constexpr int pageWidth = 380;
constexpr int pageMargin = 20;
constexpr int titleFontPixels = 15;
constexpr int titleRowHeight = 40;

// A row of an editor section: padded on both sides, at least `height` high.
QHBoxLayout* rowLayout(QWidget* row, int height) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(EditorMetrics::rowPadding, 0, EditorMetrics::rowPadding, 0);
    layout->setSpacing(EditorMetrics::spacing);
    row->setMinimumHeight(height);
    return layout;
}

} // namespace

ReminderEditorView::ReminderEditorView(std::shared_ptr<ReminderEditorViewModel> viewModel,
                                       QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    column->setSpacing(12);
    listPicker_ =
        new CalendarPicker(viewModel_->calendarSections(), viewModel_->selectedCalendarId(),
                           viewModel_->selectedCalendarColor());
    column->addWidget(new EditorHeader(Strings::Reminder::Editor::headline(), listPicker_));
    column->addWidget(makeTitleSection());
    column->addWidget(makeDateSection());
    auto* notesSection = new EditorSection;
    auto* notesRow = new EditorNotesRow(Strings::Event::Editor::notes());
    notes_ = notesRow->textView();
    notesSection->addRow(notesRow);
    column->addWidget(notesSection);
    column->addSpacing(4);
    // A plain pointer is enough: the footer is part of this view, which holds a share in the
    // model.
    footer_ = new EditorFooter([model = viewModel_.get()] { model->saveReminder(); });
    column->addWidget(footer_);
    // The window takes the page's size: fixed width, as high as the content.
    setFixedWidth(pageWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Has to come after the layout, since it uses the picker, fields, switch and footer made
    // above.
    bindModel();
}

ReminderEditorView::~ReminderEditorView() = default;

QWidget* ReminderEditorView::makeTitleSection() {
    auto* section = new EditorSection;
    auto* row = new QWidget;
    QHBoxLayout* layout = rowLayout(row, titleRowHeight);
    circle_ = new QLabel;
    circle_->setFixedWidth(EditorMetrics::iconColumn);
    circle_->setAlignment(Qt::AlignCenter);
    titleField_ = new QLineEdit;
    titleField_->setPlaceholderText(Strings::Editor::title());
    titleField_->setFrame(false);
    QFont font = titleField_->font();
    font.setPixelSize(titleFontPixels);
    titleField_->setFont(font);
    // A transparent base lets the section's box show through the field.
    QPalette palette = titleField_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    titleField_->setPalette(palette);
    layout->addWidget(circle_);
    layout->addWidget(titleField_, 1);
    section->addRow(row);
    return section;
}

QWidget* ReminderEditorView::makeDateSection() {
    auto* section = new EditorSection;
    allDaySwitch_ = new kit::OrvoToggle;
    // The toggled signal, which bindModel() listens to, is sent only by a checkable button.
    allDaySwitch_->setCheckable(true);
    allDaySwitch_->setAccessibleName(Strings::Event::allDay());
    section->addRow(
        new EditorRow(Strings::Event::allDay(), QStringLiteral("sun.max"), allDaySwitch_));
    section->addRow(new EditorDivider);
    auto* dueRow = new QWidget;
    QHBoxLayout* layout = rowLayout(dueRow, EditorMetrics::rowMinimumHeight);
    layout->addWidget(new EditorIcon(QStringLiteral("calendar")));
    // Shown in the system's zone and never marked invalid: any instant is a due date.
    dueDateInput_ = new DateTimeInput(viewModel_->dueDate(), !viewModel_->isAllDay(),
                                      platform::TimeZone::current(), false);
    layout->addWidget(dueDateInput_);
    layout->addStretch(1);
    section->addRow(dueRow);
    return section;
}

void ReminderEditorView::bindModel() {
    ReminderEditorViewModel* model = viewModel_.get();
    titleField_->setText(model->title());
    // textEdited reports typing but not setText(), so text coming from the model is not sent back
    // to it.
    connect(titleField_, &QLineEdit::textEdited, model, &ReminderEditorViewModel::setTitle);
    // While the user types, the model's title already equals the field's. It is not set again,
    // because setText() would move the cursor to the end.
    connect(model, &ReminderEditorViewModel::titleChanged, this, [this, model] {
        if (titleField_->text() != model->title())
            titleField_->setText(model->title());
        updateSaveEnabled();
    });
    // Set before connecting, so filling in the initial state does not reach the model as an edit.
    allDaySwitch_->setChecked(model->isAllDay());
    // Unlike textEdited, toggled also follows setChecked(). The round trip ends because
    // setChecked() with the state already shown sends nothing.
    connect(allDaySwitch_, &QAbstractButton::toggled, model, &ReminderEditorViewModel::setAllDay);
    connect(model, &ReminderEditorViewModel::isAllDayChanged, this, [this, model] {
        allDaySwitch_->setChecked(model->isAllDay());
        dueDateInput_->setShowTime(!model->isAllDay());
    });
    connect(dueDateInput_, &DateTimeInput::dateEdited, model, &ReminderEditorViewModel::setDueDate);
    connect(model, &ReminderEditorViewModel::dueDateChanged, this,
            [this, model] { dueDateInput_->setDate(model->dueDate()); });
    connect(listPicker_, &CalendarPicker::calendarChosen, model,
            [model](const QString& id) { model->setSelectedCalendarId(id); });
    notes_->setBoundText(model->notes());
    connect(notes_, &EditorNotesTextView::textEdited, model, &ReminderEditorViewModel::setNotes);
    connect(model, &ReminderEditorViewModel::notesChanged, this,
            [this, model] { notes_->setBoundText(model->notes()); });
    // Save depends on hasValidInput() and isSaving(), and is refreshed when the title or the
    // saving state changes. Should validity come to rest on another field, that field's signal
    // needs a connection too.
    connect(model, &ReminderEditorViewModel::isSavingChanged, this,
            &ReminderEditorView::updateSaveEnabled);
    connect(model, &ReminderEditorViewModel::selectedCalendarIdChanged, this,
            &ReminderEditorView::updateList);
    connect(model, &ReminderEditorViewModel::calendarSectionsChanged, this,
            &ReminderEditorView::updateList);
    connect(model, &ReminderEditorViewModel::isCloseConfirmationVisibleChanged, this,
            &ReminderEditorView::updateCloseConfirmation);
    connect(model, &ReminderEditorViewModel::isErrorVisibleChanged, this,
            &ReminderEditorView::updateErrorAlert);
    // The signals tell of changes only, so the state the model already has is applied once here.
    updateSaveEnabled();
    updateList();
    updateCloseConfirmation();
    updateErrorAlert();
}

void ReminderEditorView::updateSaveEnabled() {
    // Disabled while a save runs, so the button cannot start a second one.
    footer_->setSaveEnabled(viewModel_->hasValidInput() && !viewModel_->isSaving());
}

// Sections, selection and colour are set together, whichever of them changed, and the circle
// beside the title takes the list's colour.
void ReminderEditorView::updateList() {
    listPicker_->setCalendarSections(viewModel_->calendarSections());
    listPicker_->setSelectedCalendarId(viewModel_->selectedCalendarId());
    listPicker_->setSelectedCalendarColor(viewModel_->selectedCalendarColor());
    const QColor color = GridColor::of(viewModel_->selectedCalendarColor()).resolved(palette());
    // The colour is fixed in the pixmap, so a new palette needs a new pixmap; changeEvent() sees
    // to that. Its size equals the title's font size, 15 pixels.
    circle_->setPixmap(kit::OrvoSymbols::pixmap(QStringLiteral("circle"),
                                                QSize(titleFontPixels, titleFontPixels), color,
                                                devicePixelRatioF()));
}

void ReminderEditorView::updateCloseConfirmation() {
    if (!viewModel_->isCloseConfirmationVisible()) {
        // done() sends finished, so the handler below runs here too: it clears the pointer and
        // sets the model's flag to false, which it already is.
        if (closeConfirmation_)
            closeConfirmation_->done(QMessageBox::Cancel);
        return;
    }
    // One box at a time: a repeated signal leaves the open one as it is.
    if (closeConfirmation_)
        return;
    // Over the editor, which cannot close under it; deletes itself once answered (told first).
    auto* box = new QMessageBox(window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    const CloseConfirmation asked = CloseConfirmation::askIn(box);
    closeConfirmation_ = box;
    QPointer<QPushButton> discardButton(asked.discard);
    connect(box, &QMessageBox::finished, this, [this, box, discardButton] {
        // Forgotten first: the model's answer below may ask to hide it again.
        closeConfirmation_ = nullptr;
        // The program is ending: the window goes with it, unanswered.
        if (wasCancelledByTermination(box))
            return;
        // The null test comes first: with the button gone and nothing clicked, two null pointers
        // would compare equal and count as a discard.
        const bool discards = discardButton && box->clickedButton() == discardButton;
        if (discards)
            viewModel_->confirmClose();
        else
            viewModel_->setCloseConfirmationVisible(false);
    });
    // open() returns at once; the answer arrives through finished.
    box->open();
}

void ReminderEditorView::updateErrorAlert() {
    if (!viewModel_->isErrorVisible()) {
        // The handler runs here as well, but finds the error already hidden and does not call
        // dismissError().
        if (errorAlert_)
            errorAlert_->done(QMessageBox::Ok);
        return;
    }
    const QString message = viewModel_->error() ? viewModel_->error()->message() : QString();
    if (errorAlert_) {
        // A further error replaces the text of the box already open instead of stacking a second
        // one.
        errorAlert_->setText(message);
        return;
    }
    // Over the editor, which cannot close under it; deletes itself once dismissed (told first).
    auto* box = new QMessageBox(window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    // The message is shown as it is; with automatic detection, text that looks like markup would
    // be rendered as such.
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    // Lets the Escape key close the box in the same way as its button.
    box->setEscapeButton(ok);
    errorAlert_ = box;
    // Goes with the wasCancelledByTermination() test below, which keeps a box ended by the
    // program's exit from dismissing the error.
    cancelOnTermination(box);
    connect(box, &QMessageBox::finished, this, [this, box] {
        errorAlert_ = nullptr;
        if (!wasCancelledByTermination(box) && viewModel_->isErrorVisible())
            viewModel_->dismissError();
    });
    box->open();
}

void ReminderEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing moves the focus to the title; later ones leave it where it was.
    if (autoFocus_)
        return;
    autoFocus_ = true;
    titleField_->setFocus(Qt::OtherFocusReason);
}

void ReminderEditorView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Named list colours differ between light and dark.
    if (event->type() == QEvent::PaletteChange)
        updateList();
}

} // namespace orvo::app
