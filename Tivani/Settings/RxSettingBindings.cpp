/*
 * Connects widgets to settings so that a change on either side reaches the other. A binding first
 * copies the setting's value into the widget, then listens to the setting's changed signal, and,
 * if the user can edit the widget, to the widget's own signal as well. While a setting's value is
 * written into an editable control, the control's signals are blocked, or the write would come
 * back as if the user had made it. The enable and reveal helpers use the same pattern one way, to
 * switch another widget from a boolean setting.
 */
#include "Tivani/Settings/RxSettingBindings.h"

#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Settings/OrvoRowWithControl.h"
#include "OrvoKit/Settings/OrvoSectionRows.h"
#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"
#include "OrvoKit/Settings/OrvoToggle.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"

#include <QLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>

namespace orvo::app::RxSettingBindings {

void bind(kit::OrvoToggleRow* row, RxSetting<bool>& setting) {
    row->setOn(setting.value());
    // The row is the connection's context object, so Qt drops the connection when the row is
    // destroyed and the lambda never touches a dead pointer.
    QObject::connect(&setting, &RxSettingSignals::changed, row, [row, &setting] {
        const QSignalBlocker blocker(row);
        row->setOn(setting.value());
    });
    QObject::connect(row, &kit::OrvoToggleRow::toggled, &setting,
                     [&setting](bool on) { setting.set(on); });
}

void bind(kit::OrvoToggle* toggle, RxSetting<bool>& setting) {
    toggle->setChecked(setting.value());
    QObject::connect(&setting, &RxSettingSignals::changed, toggle, [toggle, &setting] {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(setting.value());
    });
    QObject::connect(toggle, &kit::OrvoToggle::clicked, &setting,
                     [&setting](bool on) { setting.set(on); });
}

void bind(QLineEdit* field, RxSetting<QString>& setting) {
    field->setText(setting.value());
    QObject::connect(&setting, &RxSettingSignals::changed, field, [field, &setting] {
        // The user's own typing comes back equal: leave the cursor where it is.
        if (field->text() == setting.value())
            return;
        const QSignalBlocker blocker(field);
        field->setText(setting.value());
    });
    // QLineEdit emits textEdited for the user's edits but not for setText, so only typing reaches
    // the setting.
    QObject::connect(field, &QLineEdit::textEdited, &setting,
                     [&setting](const QString& text) { setting.set(text); });
}

void show(QLabel* label, RxSetting<QString>& setting) {
    // Plain text keeps Qt from guessing rich text: a value such as "<b>x</b>" is shown with its
    // tags.
    label->setTextFormat(Qt::PlainText);
    label->setText(setting.value());
    QObject::connect(&setting, &RxSettingSignals::changed, label,
                     [label, &setting] { label->setText(setting.value()); });
}

namespace {

// A row that cannot be used greys its title, which the kit colours itself in every state.
void setUsable(QWidget* widget, bool usable) {
    widget->setEnabled(usable);
    if (auto* row = qobject_cast<kit::OrvoRowWithControl*>(widget))
        kit::OrvoTextColoring::apply(row->label()->titleLabel(),
                                     usable ? kit::OrvoSettingsMetrics::textPrimary()
                                            : kit::OrvoSettingsMetrics::textTertiary());
}

} // namespace

void enable(QWidget* widget, RxSetting<bool>& setting, bool whenOn) {
    // Comparing with whenOn covers both directions: with whenOn false, a setting that is on gives
    // true == false, so the widget is disabled.
    setUsable(widget, setting.value() == whenOn);
    QObject::connect(&setting, &RxSettingSignals::changed, widget,
                     [widget, &setting, whenOn] { setUsable(widget, setting.value() == whenOn); });
}

void setRowVisible(QWidget* row, bool visible) {
    QWidget* cell = row->parentWidget();
    // The section is looked for two levels up, row to cell to OrvoSectionRows, at the time of the
    // call. A widget placed anywhere else takes the plain branch below.
    auto* rows = cell ? qobject_cast<kit::OrvoSectionRows*>(cell->parentWidget()) : nullptr;
    if (!rows || !rows->layout()) {
        row->setVisible(visible);
        return;
    }
    // The section wraps each row in a cell of its own height, a line between two cells.
    cell->setVisible(visible);
    // In a layout of cell, line, cell, the second cell is at 2 and its line at 1. The first cell
    // is at 0 and has no line above; indexOf gives -1 for a cell outside the layout, and the test
    // skips that too.
    const int at = rows->layout()->indexOf(cell);
    if (at > 0)
        if (QWidget* line = rows->layout()->itemAt(at - 1)->widget())
            line->setVisible(visible);
}

void reveal(QWidget* widget, RxSetting<bool>& setting, bool whenOn) {
    // The first update happens right here, so the row should already be in its section; otherwise
    // its cell and line are not found. Showing a widget that has no parent would open it as a
    // window.
    setRowVisible(widget, setting.value() == whenOn);
    QObject::connect(&setting, &RxSettingSignals::changed, widget, [widget, &setting, whenOn] {
        setRowVisible(widget, setting.value() == whenOn);
    });
}

} // namespace orvo::app::RxSettingBindings
