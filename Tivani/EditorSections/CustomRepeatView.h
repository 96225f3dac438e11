#pragma once

#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace orvo::app {

class EditorBasics;

// The content of the custom repeat popover: frequency, interval, the weekdays of a weekly
// rule, and whether a monthly or yearly rule keeps a day of the month or a weekday of it,
// with a sentence for the result. It keeps nothing: each control shows the editor's rule as
// the start date completes it, and each change goes straight into the editor's rule.
class CustomRepeatView : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 300;
    static constexpr int padding = 14;
    static constexpr int spacing = 10;

    CustomRepeatView(EditorBasics& basics, platform::Date start, platform::Calendar calendar,
                     QWidget* parent = nullptr);

    // The label of a weekday chip (1 = Sunday … 7 = Saturday) in the editor's language.
    static QString shortName(int weekday, const platform::Calendar& calendar);
    // The weekdays of the chips, left to right: the calendar's week from its first day.
    static std::vector<int> chipWeekdays(const platform::Calendar& calendar);
    // The option of a monthly or yearly rule that repeats on the start's weekday of its month
    // ("Yearly on the third Thursday of December"), in the editor's language.
    static QString weekdayOptionTitle(core::EventRecurrence::Frequency frequency,
                                      platform::Date start, const platform::Calendar& calendar);

    // The controls, for the section and its tests.
    QComboBox* frequencyPicker() const { return frequency_; }
    QSpinBox* intervalStepper() const { return interval_; }
    // Left to right, in the order of chipWeekdays().
    const std::vector<QAbstractButton*>& weekdayChips() const { return chips_; }
    QWidget* weekdayRow() const { return weekdayRow_; }
    QWidget* dayChoiceGroup() const { return dayChoice_; }
    QRadioButton* onDayOption() const { return onDay_; }
    QRadioButton* onWeekdayOption() const { return onWeekday_; }
    QLabel* summaryLabel() const { return summary_; }

private:
    // The rule the controls show: the editor's, or weekly when there is none, completed from
    // the start.
    core::EventRecurrence displayedRule() const;
    void buildControls();
    void bindControls();
    void showRule();

    QPointer<EditorBasics> basics_;
    platform::Date start_;
    platform::Calendar calendar_;
    QComboBox* frequency_ = nullptr;
    QSpinBox* interval_ = nullptr;
    QWidget* weekdayRow_ = nullptr;
    std::vector<QAbstractButton*> chips_;
    QWidget* dayChoice_ = nullptr;
    QButtonGroup* dayOptions_ = nullptr;
    QRadioButton* onDay_ = nullptr;
    QRadioButton* onWeekday_ = nullptr;
    QLabel* onWeekdayText_ = nullptr;
    QLabel* summary_ = nullptr;
};

} // namespace orvo::app
