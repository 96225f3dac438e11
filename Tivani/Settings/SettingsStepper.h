#pragma once

#include "Tivani/Settings/RxSetting.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace orvo::app {

// A number setting as a label and a pair of buttons that step it by one, each button off at
// its end of the range.
class SettingsStepper : public QWidget {
    Q_OBJECT
public:
    // The label follows `label`; both settings outlive the stepper.
    SettingsStepper(RxSetting<QString>& label, RxSetting<int>& value, int lowest, int highest,
                    QWidget* parent = nullptr);
    // The label is the value itself, written as a number.
    SettingsStepper(RxSetting<int>& value, int lowest, int highest, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QToolButton* down() const { return down_; }
    QToolButton* up() const { return up_; }

private:
    void build();
    void step(int by);
    void showValue();

    RxSetting<QString>* labelSetting_ = nullptr;
    RxSetting<int>& value_;
    int lowest_;
    int highest_;
    QLabel* label_;
    QToolButton* down_;
    QToolButton* up_;
};

} // namespace orvo::app
