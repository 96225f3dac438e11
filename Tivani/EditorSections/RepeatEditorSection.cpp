/*
 * Builds the repeat card and keeps it in step with the editor's model. User actions write into the
 * model and then redraw the affected controls from it, while model signals lead to the same redraw
 * methods. Those methods must not look like user input, so the connections use signals sent only
 * for user actions where there are such, and block signals elsewhere. The start date and calendar
 * are read afresh at each use, because they decide the rule's wording, its menu mark and the
 * earliest end day. The custom rule lives in a popover created on demand and forgotten when it
 * closes.
 */
#include "Tivani/EditorSections/RepeatEditorSection.h"

#include "Tivani/Controls/Dropdown.h"
#include "Tivani/Controls/TrackedMenu.h"
#include "Tivani/EditorSections/AnchoredPopover.h"
#include "Tivani/EditorSections/CustomRepeatView.h"
#include "Tivani/EditorSections/DateTimeInput.h"
#include "Tivani/EditorSections/EditorCaption.h"
#include "Tivani/EventEditor/EditorBasics.h"
#include "Tivani/EventEditor/EditorDivider.h"
#include "Tivani/EventEditor/EditorIcon.h"
#include "Tivani/EventEditor/EditorRow.h"
#include "Tivani/EventEditor/EventEditorViewModel.h"

#include "RoridoDizi/L10n.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <optional>
#include <vector>

namespace orvo::app {

namespace {

using core::EventAvailability;
using core::L10n;
using core::RecurrencePreset;
using EndKind = EditorBasics::EndKind;

constexpr int groupSpacing = 6;
constexpr int noteInset = 36;
constexpr int noteBottom = 6;
// Shown in the count field while the rule has no count of its own.
constexpr int defaultEndCount = 10;
// Room for the row's title beside the longest rule sentence; the rest of it is elided.
constexpr int repeatButtonGreatestWidth = 280;
// Taken off the button's greatest width before the title is elided: 280 - 32 leaves 248 pixels for
// text.
constexpr int menuIndicatorRoom = 32;

QString endKindTitle(EndKind kind) {
    switch (kind) {
    case EndKind::never:
        return L10n::text(QStringLiteral("Nunca"), QStringLiteral("Never"));
    case EndKind::onDate:
        return L10n::text(QStringLiteral("Numa data"), QStringLiteral("On date"));
    case EndKind::afterCount:
        return L10n::text(QStringLiteral("Depois de"), QStringLiteral("After"));
    }
    return {};
}

QString availabilityTitle(EventAvailability availability) {
    switch (availability) {
    case EventAvailability::busy:
        return L10n::text(QStringLiteral("Ocupado"), QStringLiteral("Busy"));
    case EventAvailability::free:
        return L10n::text(QStringLiteral("Livre"), QStringLiteral("Free"));
    case EventAvailability::tentative:
        return L10n::text(QStringLiteral("Provisório"), QStringLiteral("Tentative"));
    case EventAvailability::unavailable:
        return L10n::text(QStringLiteral("Ausente"), QStringLiteral("Away"));
    }
    return {};
}

// Busy and free are always offered; tentative and away only while the event already is so,
// since this editor never proposes them.
bool isOffered(EventAvailability segment, EventAvailability current) {
    return segment == EventAvailability::busy || segment == EventAvailability::free ||
           segment == current;
}

// The corners depend on the dynamic property "edge", which showAvailability() sets. The value
// "middle" matches no selector here and so keeps the square corners of the base rule.
QString segmentStyle() {
    return QStringLiteral(
        "QPushButton { border: 1px solid palette(mid); border-radius: 0; padding: 2px 10px;"
        " background: palette(button); color: palette(button-text); }"
        "QPushButton[edge=\"first\"] { border-top-left-radius: 5px;"
        " border-bottom-left-radius: 5px; }"
        "QPushButton[edge=\"last\"] { border-top-right-radius: 5px;"
        " border-bottom-right-radius: 5px; }"
        "QPushButton[edge=\"only\"] { border-radius: 5px; }"
        "QPushButton:checked { background: palette(highlight); border-color: palette(highlight);"
        " color: palette(highlighted-text); }");
}

} // namespace

RepeatEditorSection::RepeatEditorSection(EventEditorViewModel& viewModel, QWidget* parent)
    : EditorSection(parent), viewModel_(&viewModel) {
    addRow(makeRepeatRow());
    endDivider_ = new EditorDivider;
    addRow(endDivider_);
    addRow(makeEndRow());
    addRow(makeSeriesNote());
    addRow(new EditorDivider);
    addRow(makeShowAsRow());
    // Bound only once the rows exist, and after makeEndRow() has put 999 into the count field to
    // measure it; bound earlier, that value would be written into the rule.
    bindModel();
    showRule();
    showAvailability();
}

RepeatEditorSection::~RepeatEditorSection() {
    // The popover is a child window: it must not report its closing to a half-destroyed card.
    if (customPopover_) {
        // Deleting the popover must not run popoverClosed() on this object, so the connection goes
        // first. The pointer is a QPointer, so a popover already destroyed reads as null and is
        // skipped.
        customPopover_->disconnect(this);
        delete customPopover_.data();
    }
}

// The view model is not owned and has to outlive the card's use of it: this accessor and the two
// below follow the pointer without testing it.
EditorBasics& RepeatEditorSection::basics() const {
    return viewModel_->basics();
}

platform::Calendar RepeatEditorSection::calendar() const {
    return viewModel_->editorCalendar();
}

platform::Date RepeatEditorSection::start() const {
    return viewModel_->startDate();
}

QWidget* RepeatEditorSection::makeRepeatRow() {
    repeatButton_ = new QToolButton;
    repeatButton_->setObjectName(QStringLiteral("editor.repeat"));
    repeatButton_->setAutoRaise(true);
    repeatButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    repeatButton_->setPopupMode(QToolButton::InstantPopup);
    // The style draws the menu arrow in the bottom corner, over the text's last letter; it
    // gets room of its own beside the text.
    repeatButton_->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; padding: 2px 16px 2px 4px; }"
        "QToolButton::menu-indicator { subcontrol-origin: padding;"
        " subcontrol-position: center right; right: 2px; }"));
    repeatButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repeatButton_->setMaximumWidth(repeatButtonGreatestWidth);
    repeatButton_->setAccessibleName(
        L10n::text(QStringLiteral("Repetir"), QStringLiteral("Repeat")));

    // The button is the menu's parent and so owns it; setMenu() alone would not take ownership.
    repeatMenu_ = new TrackedMenu(repeatButton_);
    auto* group = new QActionGroup(repeatMenu_);
    group->setExclusive(true);
    const auto addChoice = [&](const RepeatChoice& choice, const QString& title) {
        QAction* action = repeatMenu_->addAction(title);
        action->setCheckable(true);
        action->setActionGroup(group);
        // Uses triggered, which setChecked() does not send, so marking an entry in
        // showRepeatChoice() never counts as choosing it. The choice is captured by copy, because
        // the reference ends with this call.
        connect(action, &QAction::triggered, this, [this, choice] { choose(choice); });
        choiceActions_.emplace_back(choice, action);
    };
    for (const RecurrencePreset preset : core::kAllRecurrencePresets)
        addChoice(RepeatChoice::preset(preset), core::title(preset));
    repeatMenu_->addSeparator();
    addChoice(RepeatChoice::custom(),
              L10n::text(QStringLiteral("Personalizar…"), QStringLiteral("Custom…")));
    repeatButton_->setMenu(repeatMenu_);

    return new EditorRow(L10n::text(QStringLiteral("Repetir"), QStringLiteral("Repeat")),
                         QStringLiteral("repeat"), repeatButton_);
}

QWidget* RepeatEditorSection::makeEndRow() {
    auto* group = new QWidget;
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(groupSpacing);

    endKind_ = new Dropdown;
    // Each item carries its kind as data, so reading and selecting go by kind and do not depend on
    // the order of the items.
    for (const EndKind kind : {EndKind::never, EndKind::onDate, EndKind::afterCount})
        endKind_->addItem(endKindTitle(kind), static_cast<int>(kind));
    endKind_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(endKind_, 0, Qt::AlignVCenter);

    endDate_ = new DateTimeInput(start(), false, calendar().timeZone(), false);
    layout->addWidget(endDate_, 0, Qt::AlignVCenter);

    endCount_ = new QSpinBox;
    // The field cannot hold less than 1 or more than 999; a value set outside that range is
    // brought to the nearer limit.
    endCount_->setRange(1, 999);
    endCount_->setSingleStep(1);
    endCount_->setSuffix(L10n::text(QStringLiteral(" vezes"), QStringLiteral(" times")));
    endCount_->setAlignment(Qt::AlignRight);
    // Sized for the widest count, so that stepping never moves the arrows.
    endCount_->setValue(endCount_->maximum());
    endCount_->setFixedWidth(endCount_->sizeHint().width());
    layout->addWidget(endCount_, 0, Qt::AlignVCenter);

    endRow_ = new EditorRow(L10n::text(QStringLiteral("Termina"), QStringLiteral("End repeat")),
                            QStringLiteral("calendar.badge.clock"), group);
    return endRow_;
}

QWidget* RepeatEditorSection::makeSeriesNote() {
    seriesNote_ = new QWidget;
    auto* layout = new QHBoxLayout(seriesNote_);
    layout->setContentsMargins(noteInset, 0, noteInset, noteBottom);
    layout->setSpacing(groupSpacing);
    auto* icon = new EditorIcon(QStringLiteral("exclamationmark.triangle"));
    layout->addWidget(icon, 0, Qt::AlignTop);
    seriesNoteText_ = new EditorCaption;
    layout->addWidget(seriesNoteText_, 1, Qt::AlignTop);
    return seriesNote_;
}

QWidget* RepeatEditorSection::makeShowAsRow() {
    auto* segments = new QWidget;
    segments->setStyleSheet(segmentStyle());
    auto* layout = new QHBoxLayout(segments);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    showAs_ = new QButtonGroup(segments);
    showAs_->setExclusive(true);
    // Each availability gets a button here, including those not offered at the moment;
    // showAvailability() only hides or shows them. The enum value is the button's id, which
    // showAsSegment() and the click handler convert back.
    for (const EventAvailability availability : core::kAllEventAvailabilities) {
        auto* segment = new QPushButton(availabilityTitle(availability));
        segment->setCheckable(true);
        // Reachable with the Tab key, but a click does not take the focus from the field being
        // edited.
        segment->setFocusPolicy(Qt::TabFocus);
        showAs_->addButton(segment, static_cast<int>(availability));
        layout->addWidget(segment);
    }
    return new EditorRow(L10n::text(QStringLiteral("Mostrar como"), QStringLiteral("Show as")),
                         QStringLiteral("circle.lefthalf.filled"), segments);
}

void RepeatEditorSection::bindModel() {
    EditorBasics& model = basics();
    connect(&model, &EditorBasics::recurrenceChanged, this, [this] { showRule(); });
    connect(&model, &EditorBasics::hasUnknownRecurrenceChanged, this, [this] { showRule(); });
    connect(&model, &EditorBasics::availabilityChanged, this, [this] { showAvailability(); });
    // The rule can stay the same while its presentation changes: another start or time zone may
    // alter the title, the matching preset, the earliest end day and the warning.
    for (auto changed : {&EventEditorViewModel::startDateChanged,
                         &EventEditorViewModel::selectedTimeZoneIdentifierChanged})
        connect(viewModel_.data(), changed, this, [this] { showRule(); });

    // Sent for a user's pick only, so setCurrentIndex() in showEnd() does not come back here. The
    // redraw after the write shows what the model then holds, whether or not it sent a signal.
    connect(endKind_, &QComboBox::activated, this, [this](int index) {
        basics().setEndKind(static_cast<EndKind>(endKind_->itemData(index).toInt()), start(),
                            calendar());
        showEnd();
    });
    connect(endDate_, &DateTimeInput::dateEdited, this, [this](platform::Date date) {
        basics().setEndDate(date, start(), calendar());
        showEnd();
    });
    // Unlike the signals of the other controls, valueChanged also follows a setValue() from code,
    // which is why showEnd() blocks the field while filling it.
    connect(endCount_, &QSpinBox::valueChanged, this, [this](int count) {
        basics().setEndCount(count);
        showEnd();
    });
    connect(showAs_, &QButtonGroup::idClicked, this, [this](int id) {
        const auto chosen = static_cast<EventAvailability>(id);
        // Clicking the segment already chosen writes nothing to the model; the redraw still runs.
        if (chosen != basics().availability())
            basics().setAvailability(chosen);
        showAvailability();
    });
}

// Compares by value, so a freshly made choice finds its entry. Null when the menu has no entry for
// it, which callers must test.
QAction* RepeatEditorSection::choiceAction(const RepeatChoice& choice) const {
    for (const auto& [value, action] : choiceActions_)
        if (value == choice)
            return action;
    return nullptr;
}

QAbstractButton* RepeatEditorSection::showAsSegment(EventAvailability availability) const {
    return showAs_->button(static_cast<int>(availability));
}

// Redraws all that depends on the rule, the start or the calendar. Availability is independent of
// these and has its own method.
void RepeatEditorSection::showRule() {
    showRepeatChoice();
    showEnd();
    showSeriesNote();
}

void RepeatEditorSection::showRepeatChoice() {
    const QString title = basics().title(start(), calendar());
    // The button shows at most 248 pixels of the title; the tooltip and the accessible description
    // carry it in full.
    repeatButton_->setText(repeatButton_->fontMetrics().elidedText(
        title, Qt::ElideRight, repeatButtonGreatestWidth - menuIndicatorRoom));
    repeatButton_->setToolTip(title);
    repeatButton_->setAccessibleDescription(title);
    // The group is exclusive, so checking this entry clears the earlier mark. Without a matching
    // action the marks stay as they are.
    if (QAction* action = choiceAction(RepeatChoice::current(basics(), start(), calendar())))
        action->setChecked(true);
}

void RepeatEditorSection::showEnd() {
    const EditorBasics& model = basics();
    const bool repeats = model.recurrence().has_value();
    endDivider_->setVisible(repeats);
    endRow_->setVisible(repeats);
    // Leaving here also guards the end of the method, which reads the recurrence without testing
    // it.
    if (!repeats)
        return;
    const EndKind kind = model.endKind();
    endKind_->setCurrentIndex(endKind_->findData(static_cast<int>(kind)));

    endDate_->setVisible(kind == EndKind::onDate);
    const platform::Calendar editorCalendar = calendar();
    // The start is an instant, and its day depends on the editor's calendar: 23:30 UTC on 4 May is
    // already 5 May at UTC+2, so 5 May becomes the earliest end day.
    const platform::DateComponents startDay = editorCalendar.components(
        {platform::CalendarComponent::year, platform::CalendarComponent::month,
         platform::CalendarComponent::day},
        start());
    {
        // The earliest day moves with the start; the field's own clamping is no user's pick.
        const QSignalBlocker quiet(endDate_->dateField());
        endDate_->dateField()->setMinimumDate(
            QDate(startDay.year.value_or(1), startDay.month.value_or(1), startDay.day.value_or(1)));
    }
    // The zone is set before the date, so that the end date is given to a field already using the
    // editor's zone.
    endDate_->setTimeZone(editorCalendar.timeZone());
    endDate_->setDate(model.endDate(start()));

    endCount_->setVisible(kind == EndKind::afterCount);
    const QSignalBlocker quiet(endCount_);
    // A rule without a count puts 10 into the hidden field. If the signals were not blocked, that
    // 10 would reach setEndCount() as though the user had entered it. A count above 999 is
    // displayed as 999, and the block keeps that from being written back.
    endCount_->setValue(model.recurrence()->end.occurrenceCount().value_or(defaultEndCount));
}

// The model decides whether a warning applies. With none, the text is cleared and the whole note
// hidden, icon included.
void RepeatEditorSection::showSeriesNote() {
    const std::optional<QString> warning =
        basics().recurrenceWarning(viewModel_->editingEvent(), start(), calendar());
    seriesNoteText_->setText(warning.value_or(QString()));
    seriesNote_->setVisible(warning.has_value());
}

void RepeatEditorSection::showAvailability() {
    const EventAvailability current = basics().availability();
    std::vector<QAbstractButton*> offered;
    for (const EventAvailability availability : core::kAllEventAvailabilities) {
        QAbstractButton* segment = showAsSegment(availability);
        const bool shown = isOffered(availability, current);
        segment->setVisible(shown);
        // In an exclusive group the checked button ignores setChecked(false). Going from one
        // segment to another still works, since checking the new one releases the old, whichever
        // comes first in the loop.
        segment->setChecked(availability == current);
        if (shown)
            offered.push_back(segment);
    }
    // Only the outer segments of what is shown are rounded.
    for (std::size_t index = 0; index < offered.size(); ++index) {
        // The position counts among the shown segments only: two give "first" and "last", three
        // give "first", "middle" and "last". Hiding a segment can therefore change the edge of its
        // neighbour.
        const char* edge = offered.size() == 1           ? "only"
                           : index == 0                  ? "first"
                           : index + 1 == offered.size() ? "last"
                                                         : "middle";
        QAbstractButton* segment = offered[index];
        if (segment->property("edge").toString() == QLatin1String(edge))
            continue;
        segment->setProperty("edge", QString::fromLatin1(edge));
        // A style sheet does not follow a changed property by itself; unpolishing and polishing
        // makes it match the selectors again. Segments whose edge is unchanged skip this.
        segment->style()->unpolish(segment);
        segment->style()->polish(segment);
    }
}

void RepeatEditorSection::choose(const RepeatChoice& choice) {
    if (choice.isCustom()) {
        openCustom();
        return;
    }
    // Custom has returned above, so the preset is present and may be dereferenced.
    basics().choose(*choice.presetValue());
    // A choice that leaves the rule as it was sends no signal; the menu's mark must still
    // follow the rule, not the click.
    showRepeatChoice();
}

void RepeatEditorSection::openCustom() {
    basics().openCustom();
    // The model may have a new rule now, and a click has already marked the custom entry; this
    // redraw puts the title and the mark back in line with the rule. It runs even when the popover
    // is open already.
    showRepeatChoice();
    if (customPopover_)
        return;
    // The view receives the start and calendar of this moment. A second request while the popover
    // exists returns above and keeps that view, so there is at most one.
    customView_ = new CustomRepeatView(basics(), start(), calendar());
    customPopover_ = new AnchoredPopover(customView_, repeatButton_);
    connect(customPopover_, &AnchoredPopover::closed, this, [this] { popoverClosed(); });
    showsCustom_ = true;
    customPopover_->showBesideAnchor();
}

// Only forgets the popover and its view, deleting neither. The cleared pointer is what lets the
// next openCustom() build a new one.
void RepeatEditorSection::popoverClosed() {
    showsCustom_ = false;
    customView_ = nullptr;
    customPopover_ = nullptr;
}

} // namespace orvo::app
