/*
 * Shows a number with a minus and a plus button that change it by one within fixed bounds. A click
 * writes only to the setting; the label and the buttons are refreshed when the setting announces
 * its change, so changes made elsewhere show up the same way.
 */
#include "Tivani/Settings/SettingsStepper.h"

#include "OrvoKit/Settings/OrvoSettingsMetrics.h"
#include "OrvoKit/Tokens/OrvoRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace orvo::app {

SettingsStepper::SettingsStepper(RxSetting<QString>& label, RxSetting<int>& value, int lowest,
                                 int highest, QWidget* parent)
    : QWidget(parent), labelSetting_(&label), value_(value), lowest_(lowest), highest_(highest),
      label_(new QLabel(this)), down_(new QToolButton(this)), up_(new QToolButton(this)) {
    build();
    // The number may announce its change before the label's setting has its new text, so the
    // label's own signal refreshes the view once more.
    connect(&label, &RxSettingSignals::changed, this, [this] { showValue(); });
}

SettingsStepper::SettingsStepper(RxSetting<int>& value, int lowest, int highest, QWidget* parent)
    : QWidget(parent), value_(value), lowest_(lowest), highest_(highest), label_(new QLabel(this)),
      down_(new QToolButton(this)), up_(new QToolButton(this)) {
    // labelSetting_ stays null here, which makes showValue write the number itself.
    build();
}

void SettingsStepper::build() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(kit::OrvoRow::titleFont());
    QPalette colours = label_->palette();
    colours.setColor(QPalette::WindowText,
                     kit::OrvoSettingsMetrics::textSecondary().resolve(palette()));
    label_->setPalette(colours);
    layout->addWidget(label_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (auto [button, text, by] : {std::tuple{down_, "\u2212", -1}, std::tuple{up_, "+", 1}}) {
        button->setText(QString::fromUtf8(text));
        button->setAutoRaise(false);
        button->setAutoRepeat(true);
        // A plain copy, since some compilers do not let a lambda capture a structured binding.
        const int amount = by;
        connect(button, &QToolButton::clicked, this, [this, amount] { step(amount); });
        buttons->addWidget(button);
    }
    down_->setAccessibleName(QStringLiteral("-"));
    up_->setAccessibleName(QStringLiteral("+"));
    layout->addLayout(buttons);
    connect(&value_, &RxSettingSignals::changed, this, [this] { showValue(); });
    showValue();
}

void SettingsStepper::step(int by) {
    // A stored value outside the bounds comes back in with the first step: with bounds 1 to 30,
    // stepping down from 99 gives 98, clamped to 30. The lowest bound must not exceed the highest.
    value_.set(std::clamp(value_.value() + by, lowest_, highest_));
}

void SettingsStepper::showValue() {
    label_->setText(labelSetting_ ? labelSetting_->value() : QString::number(value_.value()));
    // A button held down repeats its click; disabling it at the bound ends the repeating.
    down_->setEnabled(value_.value() > lowest_);
    up_->setEnabled(value_.value() < highest_);
}

} // namespace orvo::app
