/*
 * Shows the calendars or reminder lists that can be chosen as a checkable list and turns the ticks
 * back into a configuration. The constructor fills the controls from the current configuration;
 * configuration() later reads them, so the dialog must still exist when its answer is collected.
 * The item's user data carries the id from one to the other, and the visible title plays no part
 * in the result.
 */
#include "widget/WidgetConfigurationDialog.h"

#include "widget/CalendarEntities.h"
#include "widget/WidgetIntents.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace orvo::widget {
namespace {

struct Choice {
    QString id;
    QString title;
    QString account;
};

// Brings the two entity types to one shape, so the list is filled by the same loop for both kinds.
std::vector<Choice> choicesFor(WidgetKind kind,
                               const std::optional<core::AgendaSnapshot>& snapshot) {
    std::vector<Choice> choices;
    if (kind == WidgetKind::agenda) {
        for (const CalendarOptionEntity& entity : EventCalendarQuery::suggested(snapshot))
            choices.push_back({entity.id, entity.title, entity.account});
    } else {
        for (const ReminderListEntity& entity : ReminderListQuery::suggested(snapshot))
            choices.push_back({entity.id, entity.title, entity.account});
    }
    return choices;
}

} // namespace

WidgetConfigurationDialog::WidgetConfigurationDialog(
    WidgetKind kind, const WidgetConfiguration& current,
    const std::optional<core::AgendaSnapshot>& snapshot, QWidget* parent)
    : QDialog(parent), kind_(kind), list_(new QListWidget(this)) {
    const bool agenda = kind == WidgetKind::agenda;
    setWindowTitle(agenda ? AgendaWidgetIntent::title : RemindersWidgetIntent::title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(agenda ? QStringLiteral("Calendars") : QStringLiteral("Lists"), this));
    // An unset choice is treated as an empty one: every row starts unchecked.
    const QStringList chosen = current.ids.value_or(QStringList{});
    for (const Choice& choice : choicesFor(kind, snapshot)) {
        // Titles come from calendar files: shown as plain text by the list.
        auto* item = new QListWidgetItem(
            choice.account.isEmpty() ? choice.title : choice.title + u'\n' + choice.account, list_);
        item->setData(Qt::UserRole, choice.id);
        // Leaves out the selectable and editable flags, so a row can be ticked but its text cannot
        // be changed.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(chosen.contains(choice.id) ? Qt::Checked : Qt::Unchecked);
    }
    list_->setMinimumSize(280, 160);
    layout->addWidget(list_);
    if (agenda) {
        allDay_ = new QCheckBox(QStringLiteral("All-day events"), this);
        allDay_->setChecked(current.allDayEvents);
        layout->addWidget(allDay_);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Built afresh from the rows, in list order, so a previously chosen id that has no row is not
// carried over.
WidgetConfiguration WidgetConfigurationDialog::configuration() const {
    WidgetConfiguration configuration;
    QStringList ids;
    for (int row = 0; row < list_->count(); ++row) {
        const QListWidgetItem* item = list_->item(row);
        if (item->checkState() == Qt::Checked)
            ids.append(item->data(Qt::UserRole).toString());
    }
    // With nothing checked the ids stay unset, which is how "all" is stored, rather than becoming
    // an empty list.
    if (!ids.isEmpty())
        configuration.ids = ids;
    // Reminders have no such box, and their configuration keeps the default value.
    if (allDay_)
        configuration.allDayEvents = allDay_->isChecked();
    return configuration;
}

} // namespace orvo::widget
