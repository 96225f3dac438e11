/*
 * Builds the event form from cards and ties its controls to a view model that holds the values. An
 * edit goes from a control to a model setter, and the model's change signal brings the value back
 * through the show methods. The constructor makes the controls first, then connects them, then
 * shows the starting values, since both later steps need the controls to exist. The model also
 * raises flags that open message boxes, whose answers go back to it. Apart from this, the view
 * caps the cards' height to the screen and moves its window back when it passes an edge.
 */
#include "Tivani/EventEditor/EventEditorView.h"

#include "Tivani/Controls/Dropdown.h"
#include "Tivani/Controls/HighlightedTextInput.h"
#include "Tivani/EditorSections/CalendarPicker.h"
#include "Tivani/EditorSections/DateTimeInput.h"
#include "Tivani/EditorSections/ExtraAlertsRows.h"
#include "Tivani/EditorSections/InviteNoteRow.h"
#include "Tivani/EditorSections/MeetingEditorSection.h"
#include "Tivani/EditorSections/ReadOnlyNotesRow.h"
#include "Tivani/EditorSections/RepeatEditorSection.h"
#include "Tivani/EventEditor/EditorDivider.h"
#include "Tivani/EventEditor/EditorFooter.h"
#include "Tivani/EventEditor/EditorHeader.h"
#include "Tivani/EventEditor/EditorMetrics.h"
#include "Tivani/EventEditor/EditorNotesRow.h"
#include "Tivani/EventEditor/EditorNotesTextView.h"
#include "Tivani/EventEditor/EditorRow.h"
#include "Tivani/EventEditor/EditorScrollArea.h"
#include "Tivani/EventEditor/EditorSection.h"
#include "Tivani/EventEditor/EditorTextFieldRow.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "Tivani/Pickers/TimeZonePicker.h"
#include "Tivani/Strings/StringTable.h"
#include "Tivani/Strings/Strings.h"
#include "Tivani/Windows/CloseConfirmation.h"
#include "Tivani/Windows/OpenQuestion.h"

#include "OrvoKit/Settings/OrvoToggle.h"
#include "OrvoKit/Tokens/OrvoAdaptiveColor.h"
#include "RoridoDizi/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace orvo::app {

namespace {

using core::L10n;

// The padding is taken off both sides. Header, cards and footer share this width, so their edges
// line up.
constexpr int sectionWidth = EventEditorView::width - 2 * EventEditorView::padding;
constexpr int titleFontSize = 15;
constexpr int titleRowHeight = 40;
constexpr int timeZonePickerWidth = 220;

// The selected calendar's colour as a 4 by 20 capsule, standing in the rows' icon column.
class CalendarCapsule : public QWidget {
public:
    explicit CalendarCapsule(QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(EditorMetrics::iconColumn, 20);
    }

    void setColor(const core::CalendarColor& color) {
        // showState() calls showCalendar() at each state change, so the same colour often arrives
        // again and needs no repaint.
        if (color == color_)
            return;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The shade is picked while painting, from the palette of that moment, so a switch between
        // light and dark needs no new setColor().
        painter.setBrush(calendarQColor(color_, kit::OrvoAdaptiveColor::isDark(palette())));
        // Centres the 4-wide capsule in the column: in a column 20 wide it would start at 8.
        const QRectF capsule((width() - 4) / 2.0, 0, 4, height());
        painter.drawRoundedRect(capsule, 2, 2);
    }

private:
    core::CalendarColor color_ = core::CalendarColor::clear;
};

QString headline(bool isEditing) {
    if (isEditing)
        return L10n::text(QStringLiteral("Editar evento"), QStringLiteral("Edit event"));
    return Strings::Event::Editor::headline();
}

QString okText() {
    // Falls back to the literal when the string table has no entry for the language.
    return StringTable::lookup(u"OK", StringTable::language()).value_or(QStringLiteral("OK"));
}

} // namespace

EventEditorView::EventEditorView(std::shared_ptr<EventEditorViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    setFixedWidth(width);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, padding, 0, padding);
    form->setSpacing(spacing);
    // As tall as the cards, up to the cap fitToScreen sets on them.
    form->setSizeConstraint(QLayout::SetFixedSize);

    calendarPicker_ =
        new CalendarPicker(viewModel_->calendarSections(), viewModel_->selectedCalendarId(),
                           viewModel_->selectedCalendarColor());
    // The calendar can be chosen for a new event or a copy, but not while an existing event is
    // edited.
    calendarPicker_->setEnabled(!viewModel_->isEditing());
    header_ = new EditorHeader(headline(viewModel_->isEditing()), calendarPicker_);
    header_->setFixedWidth(sectionWidth);
    form->addWidget(header_, 0, Qt::AlignHCenter);

    auto* cards = new QWidget;
    column_ = new QVBoxLayout(cards);
    column_->setContentsMargins(padding, 0, padding, 0);
    column_->setSpacing(spacing);
    column_->addWidget(makeTitleSection());
    column_->addWidget(makeMeetingSection());
    column_->addWidget(makeDatesSection());
    column_->addWidget(new RepeatEditorSection(*viewModel_));
    column_->addWidget(makeAlertsSection());
    column_->addWidget(makeFieldsSection());
    // Expects each item of the column to be a widget: a spacer or a nested layout added above
    // would give a null widget() here.
    for (int index = 0; index < column_->count(); ++index)
        column_->itemAt(index)->widget()->setFixedWidth(sectionWidth);
    cards_ = new EditorScrollArea(cards);
    form->addWidget(cards_);

    // The raw pointer relies on viewModel_, through which the view shares ownership of the model.
    footer_ = new EditorFooter([model = viewModel_.get()] { model->saveEvent(); });
    footer_->setContentsMargins(0, 4, 0, 0);
    footer_->setFixedWidth(sectionWidth);
    form->addWidget(footer_, 0, Qt::AlignHCenter);
    // Measures the header, the footer and the cards, so it must come after all three are made.
    fitToScreen();

    bindFields();
    bindDialogs();
    // The signals connected above tell of later changes only; these calls put the model's present
    // values into the controls.
    showTitle();
    showCalendar();
    showDates();
    showTimeZone();
    showNotesAccess();
    showState();
}

EventEditorView::~EventEditorView() = default;

int EventEditorView::meetingSectionIndex() const {
    // Depends on the order in the constructor: the title card is at 0, so this gives 1.
    return column_->indexOf(titleSection_) + 1;
}

int EventEditorView::repeatSectionIndex() const {
    // The dates card is at 2, after the title and meeting cards, so this gives 3. A card put
    // between the dates and the repeat section would make it wrong.
    return column_->indexOf(datesSection_) + 1;
}

QWidget* EventEditorView::makeMeetingSection() {
    auto* meeting = new MeetingEditorSection(*viewModel_);
    meeting->addInviteesRow(new InviteNoteRow(*viewModel_));
    return meeting;
}

QWidget* EventEditorView::makeTitleSection() {
    auto* section = new EditorSection;
    auto* row = new QWidget;
    row->setMinimumHeight(titleRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(EditorMetrics::rowPadding, 0, EditorMetrics::rowPadding, 0);
    layout->setSpacing(EditorMetrics::spacing);
    calendarCapsule_ = new CalendarCapsule;
    layout->addWidget(calendarCapsule_, 0, Qt::AlignVCenter);
    titleInput_ = new HighlightedTextInput(Strings::Editor::title(), titleFontSize, false);
    layout->addWidget(titleInput_, 1, Qt::AlignVCenter);
    section->addRow(row);
    titleSection_ = section;
    return section;
}

EditorSection* EventEditorView::makeDatesSection() {
    datesSection_ = new EditorSection;
    allDay_ = new kit::OrvoToggle;
    allDay_->setAccessibleName(Strings::Event::allDay());
    datesSection_->addRow(
        new EditorRow(Strings::Event::allDay(), QStringLiteral("sun.max"), allDay_));
    datesSection_->addRow(new EditorDivider);
    const platform::TimeZone zone = viewModel_->selectedTimeZone();
    const bool showTime = !viewModel_->isAllDay();
    // Both inputs start with the same zone and the same choice of showing the time; showTimeZone()
    // and showDates() later keep them in step.
    start_ = new DateTimeInput(viewModel_->startDate(), showTime, zone, false);
    datesSection_->addRow(
        new EditorRow(Strings::Event::Editor::start(), QStringLiteral("clock"), start_));
    datesSection_->addRow(new EditorDivider);
    end_ = new DateTimeInput(viewModel_->endDate(), showTime, zone, false);
    datesSection_->addRow(new EditorRow(Strings::Event::Editor::end(),
                                        QStringLiteral("clock.badge.checkmark"), end_));
    datesSection_->addRow(new EditorDivider);
    timeZone_ = new TimeZonePicker(platform::Date::now(), platform::Locale::current());
    timeZone_->setMaximumWidth(timeZonePickerWidth);
    datesSection_->addRow(
        new EditorRow(Strings::Event::Editor::timeZone(), QStringLiteral("globe"), timeZone_));
    return datesSection_;
}

EditorSection* EventEditorView::makeAlertsSection() {
    alertsSection_ = new EditorSection;
    alert_ = new Dropdown;
    // Each item carries its enum value as data, so the handlers translate through the data and do
    // not depend on the row number.
    for (const EventAlert choice : kAllEventAlerts)
        alert_->addItem(title(choice), static_cast<int>(choice));
    alert_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    alertsSection_->addRow(
        new EditorRow(Strings::Event::Editor::alert(), QStringLiteral("bell"), alert_));
    alertsSection_->addRow(new ExtraAlertsRows(*viewModel_));
    return alertsSection_;
}

EditorSection* EventEditorView::makeFieldsSection() {
    auto* section = new EditorSection;
    location_ = new EditorTextFieldRow(Strings::Event::Editor::location(),
                                       QStringLiteral("mappin.and.ellipse"));
    section->addRow(location_);
    section->addRow(new EditorDivider);
    url_ = new EditorTextFieldRow(Strings::Event::Editor::url(), QStringLiteral("link"));
    section->addRow(url_);
    section->addRow(new EditorDivider);
    notes_ = new EditorNotesRow(Strings::Event::Editor::notes());
    section->addRow(notes_);
    // Stands in for the notes row while the notes may not be edited.
    readOnlyNotes_ = new ReadOnlyNotesRow(
        viewModel_->notes(), L10n::text(QStringLiteral("Para editar a descrição, use o Outlook."),
                                        QStringLiteral("To edit the description, use Outlook.")));
    section->addRow(readOnlyNotes_);
    return section;
}

void EventEditorView::bindFields() {
    // Both directions are connected for each field, so a value shown from the model must not count
    // as a new edit. The line edits and the alert menu report the user's actions only; the all-day
    // switch, the time zone picker and the notes are silenced while they are set.
    EventEditorViewModel* model = viewModel_.get();
    connect(titleInput_->field(), &HighlightedTextField::textEdited, model,
            [model](const QString& text) { model->setTitle(text); });
    connect(model, &EventEditorViewModel::titleChanged, this, [this] { showTitle(); });
    connect(model, &EventEditorViewModel::titleHighlightsChanged, this,
            [this] { titleInput_->field()->setHighlights(viewModel_->titleHighlights()); });

    connect(calendarPicker_, &CalendarPicker::calendarChosen, model,
            [model](const QString& id) { model->setSelectedCalendarId(id); });
    connect(model, &EventEditorViewModel::selectedCalendarIdChanged, this,
            [this] { showCalendar(); });
    connect(model, &EventEditorViewModel::calendarSectionsChanged, this,
            [this] { showCalendar(); });

    // `toggled` also fires when code changes the switch, which is why showDates() blocks its
    // signals.
    connect(allDay_, &QAbstractButton::toggled, model,
            [model](bool checked) { model->setAllDay(checked); });
    connect(start_, &DateTimeInput::dateEdited, model,
            [model](platform::Date date) { model->setStartDate(date); });
    connect(end_, &DateTimeInput::dateEdited, model,
            [model](platform::Date date) { model->setEndDate(date); });
    // One handler serves all three, because the all-day flag decides how both dates are shown.
    for (auto changed :
         {&EventEditorViewModel::startDateChanged, &EventEditorViewModel::endDateChanged,
          &EventEditorViewModel::isAllDayChanged})
        connect(model, changed, this, [this] { showDates(); });
    connect(
        timeZone_, &TimeZonePicker::selectedIdentifierChanged, model,
        [model](const QString& identifier) { model->setSelectedTimeZoneIdentifier(identifier); });
    connect(model, &EventEditorViewModel::selectedTimeZoneIdentifierChanged, this,
            [this] { showTimeZone(); });

    // `activated` comes only from a choice by the user, unlike currentIndexChanged, so the
    // setCurrentIndex() calls below do not write back to the model.
    connect(alert_, &QComboBox::activated, model, [this, model](int index) {
        model->setSelectedAlert(static_cast<EventAlert>(alert_->itemData(index).toInt()));
    });
    connect(model, &EventEditorViewModel::selectedAlertChanged, this, [this] {
        alert_->setCurrentIndex(alert_->findData(static_cast<int>(viewModel_->selectedAlert())));
    });
    // Set here because the alert, like the location, URL and notes below, has no show method for
    // the constructor to call.
    alert_->setCurrentIndex(alert_->findData(static_cast<int>(model->selectedAlert())));

    connect(location_, &EditorTextFieldRow::textEdited, model,
            [model](const QString& text) { model->setLocation(text); });
    connect(model, &EventEditorViewModel::locationChanged, this,
            [this] { location_->setText(viewModel_->location()); });
    location_->setText(model->location());
    connect(url_, &EditorTextFieldRow::textEdited, model,
            [model](const QString& text) { model->setUrl(text); });
    connect(model, &EventEditorViewModel::urlChanged, this,
            [this] { url_->setText(viewModel_->url()); });
    url_->setText(model->url());
    connect(notes_->textView(), &EditorNotesTextView::textEdited, model,
            [model](const QString& text) { model->setNotes(text); });
    // While the user types, the model's text comes back equal to what the area holds, and
    // setBoundText() leaves it alone.
    connect(model, &EventEditorViewModel::notesChanged, this,
            [this] { notes_->textView()->setBoundText(viewModel_->notes()); });
    notes_->textView()->setBoundText(model->notes());

    connect(model, &EventEditorViewModel::stateChanged, this, [this] { showState(); });
}

void EventEditorView::bindDialogs() {
    EventEditorViewModel* model = viewModel_.get();
    // The signal comes when the flag rises and when it falls, so the value is checked: the answer
    // that clears the flag must not open the box again. The same holds for the two flags below.
    connect(model, &EventEditorViewModel::isCloseConfirmationVisibleChanged, this, [this] {
        if (viewModel_->isCloseConfirmationVisible())
            showCloseConfirmation();
    });
    connect(model, &EventEditorViewModel::isScopeChoiceVisibleChanged, this, [this] {
        if (viewModel_->isScopeChoiceVisible())
            showScopeChoice();
    });
    connect(model, &EventEditorViewModel::isErrorVisibleChanged, this, [this] {
        if (viewModel_->isErrorVisible())
            showError();
    });
}

void EventEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window may not exist before the first show, so this cannot be done in the
    // constructor. The view can be shown more than once; UniqueConnection keeps a second show from
    // adding a second connection, and it works here because the slot is a member function, not a
    // lambda.
    if (QWindow* handle = window()->windowHandle())
        connect(handle, &QWindow::screenChanged, this, &EventEditorView::fitToScreen,
                Qt::UniqueConnection);
    // When the view is its own window there is no separate host to follow, and
    // keepWindowOnScreen() would return at once.
    if (window() != this)
        window()->installEventFilter(this);
    // By now the screen may differ from the one the constructor measured.
    fitToScreen();
    titleInput_->field()->setFocusRequested(true);
}

void EventEditorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window's frame is known only once it is on screen.
    fitToScreen();
}

bool EventEditorView::eventFilter(QObject* watched, QEvent* event) {
    // The form takes its new size first and the window follows when its own layout catches
    // up, later: only the window's resize shows where its bottom now lies.
    if (watched == window() && event->type() == QEvent::Resize)
        keepWindowOnScreen();
    // The resize is only watched, not consumed, so the window still handles it.
    return QWidget::eventFilter(watched, event);
}

void EventEditorView::fitToScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    const QWidget* host = window();
    // The height of the title bar and borders, which is 0 while the window has no frame yet.
    const int frame = host->frameGeometry().height() - host->geometry().height();
    const QMargins margins = layout()->contentsMargins();
    // Everything in the form except the cards. Three items in a column have two gaps, hence twice
    // the spacing.
    const int around = margins.top() + margins.bottom() + header_->sizeHint().height() +
                       footer_->sizeHint().height() + 2 * layout()->spacing();
    // With 768 available, a frame of 30 and 140 around the cards, 598 is left for them.
    const int room = screen->availableGeometry().height() - frame - around;
    // On a very low screen the room can be tiny or negative; the cards then keep the 120 of their
    // minimum hint. The result does not depend on the view's present height, so calling this from
    // resizeEvent() settles instead of growing or shrinking without end.
    cards_->setMaximumHeight(std::max(room, cards_->minimumSizeHint().height()));
}

void EventEditorView::keepWindowOnScreen() {
    QWidget* host = window();
    // Moves a separate host window only, and only while it is on a screen.
    if (host == this || !host->isVisible() || host->screen() == nullptr)
        return;
    const QRect available = host->screen()->availableGeometry();
    QRect frame = host->frameGeometry();
    // The bottom is corrected first and the top last, so the top wins when both cannot fit. On a
    // screen 800 high, a window 600 high at 300 moves up to 200. One 900 high would be lifted to
    // -100 and then put back at 0, which keeps its title bar in reach.
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    // move() takes the position of the frame, so the frame's corner can be passed as it is. A
    // window already in place is left alone.
    if (frame.topLeft() != host->frameGeometry().topLeft())
        host->move(frame.topLeft());
}

void EventEditorView::showTitle() {
    titleInput_->field()->setText(viewModel_->title());
    // Set along with the text, so that marks made for the previous title do not stay on the new
    // one.
    titleInput_->field()->setHighlights(viewModel_->titleHighlights());
}

void EventEditorView::showCalendar() {
    calendarPicker_->setCalendarSections(viewModel_->calendarSections());
    calendarPicker_->setSelectedCalendarId(viewModel_->selectedCalendarId());
    calendarPicker_->setSelectedCalendarColor(viewModel_->selectedCalendarColor());
    // The cast is unchecked; it holds because makeTitleSection() stores a CalendarCapsule in this
    // field.
    static_cast<CalendarCapsule*>(calendarCapsule_)->setColor(viewModel_->selectedCalendarColor());
}

void EventEditorView::showDates() {
    const bool showTime = !viewModel_->isAllDay();
    {
        // Without this, setChecked() would send `toggled` on to setAllDay() while the model is
        // still announcing a change. The braces end the silence before the date inputs are set.
        const QSignalBlocker quiet(allDay_);
        allDay_->setChecked(viewModel_->isAllDay());
    }
    for (DateTimeInput* input : {start_, end_})
        input->setShowTime(showTime);
    start_->setDate(viewModel_->startDate());
    end_->setDate(viewModel_->endDate());
}

void EventEditorView::showTimeZone() {
    const platform::TimeZone zone = viewModel_->selectedTimeZone();
    start_->setTimeZone(zone);
    end_->setTimeZone(zone);
    // Keeps the picker from handing the zone back to the model as a new choice. The two date
    // inputs are set before it and are not silenced.
    const QSignalBlocker quiet(timeZone_);
    timeZone_->setSelectedIdentifier(zone.identifier());
}

void EventEditorView::showNotesAccess() {
    const bool editable = viewModel_->notesEditable();
    url_->setEnabled(editable);
    notes_->textView()->setReadOnly(!editable);
    notes_->setVisible(editable);
    readOnlyNotes_->setVisible(!editable);
}

void EventEditorView::showState() {
    const bool invalidRange = !viewModel_->hasValidDateRange();
    // Both dates are marked, since the fault lies in their order or distance and not in one of
    // them alone.
    start_->setInvalid(invalidRange);
    end_->setInvalid(invalidRange);
    // Saving turns the button off as well, so a second click cannot start another save while one
    // is running.
    footer_->setSaveEnabled(viewModel_->hasValidInput() && !viewModel_->isSaving());
    // The error's colour and the calendar capsule follow the basics and the calendar list.
    showCalendar();
}

QMessageBox* EventEditorView::makeDialog() {
    // One box stands at a time. Closing the earlier one finishes it without a choice, so its
    // handler takes the path of a declined question. The new box is returned unopened, for the
    // caller to add its buttons and open it.
    if (dialog_)
        dialog_->close();
    // Over the editor, which cannot close under it; deletes itself once answered (told first).
    // The system's termination cancels it, and then its handler does nothing.
    auto* box = new QMessageBox(window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // An error message that holds angle brackets is shown as written, not read as markup.
    box->setTextFormat(Qt::PlainText);
    cancelOnTermination(box);
    dialog_ = box;
    return box;
}

void EventEditorView::showCloseConfirmation() {
    QMessageBox* box = makeDialog();
    const CloseConfirmation asked = CloseConfirmation::askIn(box);
    // Any answer but discard, Escape included, clears the flag and does not confirm the close.
    // With the view as context, the handler is dropped if the view goes first.
    connect(box, &QMessageBox::finished, this, [this, box, discard = asked.discard] {
        if (wasCancelledByTermination(box))
            return;
        if (box->clickedButton() == discard)
            viewModel_->confirmClose();
        else
            viewModel_->setCloseConfirmationVisible(false);
    });
    // open() returns at once, so the answer arrives through `finished`, which must be connected
    // before this.
    box->open();
}

void EventEditorView::showScopeChoice() {
    QMessageBox* box = makeDialog();
    box->setText(L10n::text(QStringLiteral("Este evento se repete"),
                            QStringLiteral("This is a repeating event")));
    box->setInformativeText(L10n::text(QStringLiteral("Salvar a mudança em quais ocorrências?"),
                                       QStringLiteral("Save the change for which occurrences?")));
    QPushButton* thisEvent =
        box->addButton(L10n::text(QStringLiteral("Só este"), QStringLiteral("This event only")),
                       QMessageBox::AcceptRole);
    QPushButton* future = box->addButton(
        L10n::text(QStringLiteral("Este e os próximos"), QStringLiteral("This and future events")),
        QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(
        L10n::text(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), QMessageBox::RejectRole);
    // Return picks the narrower change, to this occurrence alone.
    box->setDefaultButton(thisEvent);
    box->setEscapeButton(cancel);
    // Both saving buttons have the accept role, so the result code cannot tell them apart and the
    // clicked button is compared instead. Closing the box counts as cancel and saves nothing.
    connect(box, &QMessageBox::finished, this, [this, box, thisEvent, future] {
        if (wasCancelledByTermination(box))
            return;
        if (box->clickedButton() == thisEvent)
            viewModel_->saveEdit(core::EventDeletionScope::thisEvent);
        else if (box->clickedButton() == future)
            viewModel_->saveEdit(core::EventDeletionScope::futureEvents);
        else
            viewModel_->setScopeChoiceVisible(false);
    });
    box->open();
}

void EventEditorView::showError() {
    QMessageBox* box = makeDialog();
    box->setIcon(QMessageBox::Warning);
    // The error is optional, so an empty text covers the case where none is set.
    box->setText(viewModel_->error() ? viewModel_->error()->message() : QString());
    QPushButton* outlook = nullptr;
    if (viewModel_->canOpenInOutlook())
        outlook = box->addButton(
            L10n::text(QStringLiteral("Abrir no Outlook"), QStringLiteral("Open in Outlook")),
            QMessageBox::ActionRole);
    QPushButton* ok = box->addButton(okText(), QMessageBox::AcceptRole);
    // Return and Escape both just dismiss the error; Outlook opens only when its button is
    // clicked.
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    connect(box, &QMessageBox::finished, this, [this, box, outlook] {
        if (wasCancelledByTermination(box))
            return;
        // The null check matters: without an Outlook button, a box closed with no button clicked
        // would compare null with null and count as a click on it.
        const bool opensOutlook = outlook != nullptr && box->clickedButton() == outlook;
        // Dismissed first: a failure to open Outlook then shows as a new error.
        viewModel_->dismissError();
        if (opensOutlook)
            viewModel_->openExternalComposer(core::MeetingComposer::outlookWeb);
    });
    box->open();
}

} // namespace orvo::app
