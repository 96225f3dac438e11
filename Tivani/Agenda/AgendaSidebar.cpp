/*
 * Builds a fixed-width scrolling column of sections over one view model and keeps it in step
 * through the model's signals. Upcoming rows and calendar groups are thrown away and made again
 * when their list changes, while a change in which calendars are switched off only updates the
 * rows already there. The fold state lives in the preferences, not in a field, so a rebuild reads
 * it back from there. The constructor makes the sections first and connects and fills them last,
 * because the rebuild methods use those widgets.
 */
#include "Tivani/Agenda/AgendaSidebar.h"

#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/MiniMonthView.h"
#include "Tivani/Agenda/CalendarToggleRow.h"
#include "Tivani/Agenda/CollapsibleHeader.h"
#include "Tivani/Agenda/SectionTitle.h"
#include "Tivani/Agenda/UpcomingRow.h"
#include "Tivani/Preferences/LocalStorage.h"

#include "RoridoDizi/L10n.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvo::app {
namespace {

using core::L10n;

// Giving the layout its owner also installs it there, which is why rebuildCalendars can later
// reach it through calendarsSection_->layout().
QVBoxLayout* stack(QWidget* owner, int rowGap) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rowGap);
    return layout;
}

// The label is made without a parent; it gets one when the caller adds it to a layout. Wrapping
// lets a long translation grow downwards inside the fixed width.
QLabel* caption(const QString& text, QFont::Weight weight, bool secondary) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(weight);
    label->setFont(font);
    if (secondary) {
        // Only the opacity is replaced, so the secondary text keeps the hue of the palette in use.
        QPalette colors = label->palette();
        QColor color = colors.color(QPalette::WindowText);
        color.setAlphaF(0.55F);
        colors.setColor(QPalette::WindowText, color);
        label->setPalette(colors);
    }
    return label;
}

} // namespace

AgendaSidebar::AgendaSidebar(AgendaViewModel& model, LocalStorage& storage,
                             std::shared_ptr<WorkspaceServiceProviding> workspace,
                             AgendaEventCardFactory eventCard, QWidget* parent)
    : QScrollArea(parent), model_(model), storage_(storage), workspace_(std::move(workspace)),
      eventCard_(std::move(eventCard)) {
    setFixedWidth(fixedWidth);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* column = new QWidget;
    column->setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(14, 16, 14, 16);
    layout->setSpacing(18);

    miniMonth_ = new MiniMonthView(model_);
    layout->addWidget(miniMonth_);

    upcomingSection_ = new QWidget;
    // Kept as a field because rebuildUpcoming appends its rows here, below the title, which stays
    // in place through each rebuild.
    upcomingLayout_ = stack(upcomingSection_, 6);
    upcomingLayout_->addWidget(
        new SectionTitle(L10n::text(QStringLiteral("Próximos"), QStringLiteral("Up next"))));
    layout->addWidget(upcomingSection_);

    calendarsSection_ = new QWidget;
    auto* calendars = stack(calendarsSection_, 10);
    // The header starts from the stored fold state; the groups it folds do not exist until
    // rebuildCalendars runs at the end of this constructor.
    calendarsHeader_ = new CollapsibleHeader(
        L10n::text(QStringLiteral("Calendários"), QStringLiteral("Calendars")),
        calendarsExpanded());
    calendars->addWidget(calendarsHeader_);
    layout->addWidget(calendarsSection_);

    microsoftNote_ = new QWidget;
    auto* note = stack(microsoftNote_, 6);
    note->addWidget(new SectionTitle(QStringLiteral("Microsoft 365")));
    note->addWidget(caption(
        L10n::text(
            QStringLiteral("Conecte para ver a agenda do trabalho e criar reuniões do Teams."),
            QStringLiteral("Connect to see your work calendar and create Teams meetings.")),
        QFont::Normal, true));
    note->addWidget(caption(
        L10n::text(QStringLiteral("Ajustes › Contas"), QStringLiteral("Settings › Accounts")),
        QFont::DemiBold, false));
    layout->addWidget(microsoftNote_);
    // The stretch takes the spare height, so the sections stay packed at the top when the window
    // is tall.
    layout->addStretch(1);
    setWidget(column);

    connect(calendarsHeader_, &CollapsibleHeader::expandedChanged, this,
            &AgendaSidebar::setCalendarsExpanded);
    connect(&model_, &AgendaViewModel::upcomingChanged, this, &AgendaSidebar::rebuildUpcoming);
    connect(&model_, &AgendaViewModel::calendarsChanged, this, &AgendaSidebar::rebuildCalendars);
    connect(&model_, &AgendaViewModel::calendarsChanged, this, &AgendaSidebar::showMicrosoftNote);
    connect(&model_, &AgendaViewModel::disabledCalendarsChanged, this, &AgendaSidebar::showToggles);
    rebuildUpcoming();
    rebuildCalendars();
    showMicrosoftNote();
}

// Only a stored boolean counts. A missing key or a value of another type, such as the text
// "false", gives true, so the calendars start unfolded.
bool AgendaSidebar::calendarsExpanded() const {
    const QVariant stored = storage_.object(expandedKey);
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}

// The value is saved as well as applied, since the next rebuildCalendars makes new groups and
// takes their visibility from the preferences.
void AgendaSidebar::setCalendarsExpanded(bool expanded) {
    storage_.set(expanded, expandedKey);
    if (groups_)
        groups_->setVisible(expanded);
}

// Old rows go through deleteLater, so a row whose own handler led to this change is not destroyed
// while it still runs. The vector is emptied at once, so upcomingRows() does not hand out rows
// that are about to go.
void AgendaSidebar::rebuildUpcoming() {
    for (UpcomingRow* row : upcomingRows_)
        row->deleteLater();
    upcomingRows_.clear();
    for (const core::EventModel& event : model_.upcoming()) {
        auto* row = new UpcomingRow(event, model_, workspace_, eventCard_);
        upcomingLayout_->addWidget(row);
        upcomingRows_.push_back(row);
    }
    // With no events the whole section goes, title included.
    upcomingSection_->setVisible(!upcomingRows_.empty());
}

// The rows are children of the groups, so deleting the old groups widget takes its rows with it,
// and calendarRows_ must be cleared in the same step.
void AgendaSidebar::rebuildCalendars() {
    if (groups_)
        groups_->deleteLater();
    calendarRows_.clear();
    groups_ = new QWidget;
    auto* layout = stack(groups_, 10);
    const QStringList disabled = model_.disabledCalendars();
    for (const auto& [account, calendars] : model_.calendarSections()) {
        auto* group = new QWidget;
        auto* rows = stack(group, 4);
        rows->addWidget(new SectionTitle(account));
        for (const core::CalendarModel& calendar : calendars) {
            // A calendar is on unless its id is in the disabled list, so one the list has not met
            // starts switched on. The click handler holds its own copy of the calendar, because
            // the loop's reference ends with the loop.
            auto* row = new CalendarToggleRow(calendar, !disabled.contains(calendar.id),
                                              [this, calendar] { model_.toggle(calendar); });
            rows->addWidget(row);
            calendarRows_.push_back(row);
        }
        layout->addWidget(group);
    }
    calendarsSection_->layout()->addWidget(groups_);
    groups_->setVisible(calendarsExpanded());
    calendarsSection_->setVisible(!model_.calendars().empty());
}

// Changes the rows in place instead of rebuilding them, so the row being clicked survives its own
// click.
void AgendaSidebar::showToggles() {
    const QStringList disabled = model_.disabledCalendars();
    for (CalendarToggleRow* row : calendarRows_)
        row->setOn(!disabled.contains(row->calendar().id));
}

void AgendaSidebar::showMicrosoftNote() {
    microsoftNote_->setVisible(!model_.hasMicrosoftAccount());
}

} // namespace orvo::app
