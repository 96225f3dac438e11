#include "Tivani/Settings/RxSettingBindings.h"

#include "OrvoKit/Settings/OrvoToggle.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"

#include <QLabel>
#include <QLineEdit>

namespace orvo::app::RxSettingBindings {

void bind(kit::OrvoToggleRow* row, RxSetting<bool>& setting) {
    row->setOn(setting.value());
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
    QObject::connect(field, &QLineEdit::textEdited, &setting,
                     [&setting](const QString& text) { setting.set(text); });
}

void show(QLabel* label, RxSetting<QString>& setting) {
    label->setTextFormat(Qt::PlainText);
    label->setText(setting.value());
    QObject::connect(&setting, &RxSettingSignals::changed, label,
                     [label, &setting] { label->setText(setting.value()); });
}

void enable(QWidget* widget, RxSetting<bool>& setting, bool whenOn) {
    widget->setEnabled(setting.value() == whenOn);
    QObject::connect(&setting, &RxSettingSignals::changed, widget, [widget, &setting, whenOn] {
        widget->setEnabled(setting.value() == whenOn);
    });
}

void reveal(QWidget* widget, RxSetting<bool>& setting, bool whenOn) {
    widget->setVisible(setting.value() == whenOn);
    QObject::connect(&setting, &RxSettingSignals::changed, widget, [widget, &setting, whenOn] {
        widget->setVisible(setting.value() == whenOn);
    });
}

} // namespace orvo::app::RxSettingBindings
