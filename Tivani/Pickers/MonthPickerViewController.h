#pragma once

#include "RoridoDizi/Events/DateProviding.h"
#include "platform/foundation/Date.h"
#include "platform/rx/Observable.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QPushButton;
class QSpinBox;

namespace orvo::app {

class Label;

// Jumps the month grid to any month of the years 2000 to 2100: the year with a stepper above
// twelve month buttons in four columns. Shown as the only item of a menu under the month title.
class MonthPickerViewController : public QWidget {
    Q_OBJECT

public:
    static constexpr int firstYear = 2000;
    static constexpr int lastYear = 2100;

    struct SelectedYearMonth {
        int year = 0;
        int month = 0;
        friend bool operator==(const SelectedYearMonth&, const SelectedYearMonth&) = default;
    };

    // `dateProvider` must outlive the picker; its calendar names the months and splits dates.
    explicit MonthPickerViewController(
        const core::DateProviding& dateProvider,
        std::optional<platform::rx::Observable<double>> scaling = std::nullopt,
        QWidget* parent = nullptr);

    // Called for every year step and every month click, never for update().
    std::function<void(SelectedYearMonth)> onSelect;

    // Shows the year and month of `date` without reporting a selection.
    void update(platform::Date date);

    int selectedYear() const { return selectedYear_; }
    int selectedMonth() const { return selectedMonth_; }
    void setSelectedYear(int year);
    void setSelectedMonth(int month);

    void yearStepperChanged(int year);
    void monthClicked(int month);

    QSpinBox* stepper() const { return stepper_; }
    const std::vector<QPushButton*>& monthButtons() const { return monthButtons_; }

    // A menu holding the picker as its only item; the menu owns the picker from then on.
    static QMenu* makeMenu(MonthPickerViewController* picker, QWidget* parent = nullptr);

private:
    void setupHeaderRow();
    void setupMonthGrid();
    void updateUI();
    void reportSelection();

    const core::DateProviding& dateProvider_;
    bool updating_ = false;
    int selectedYear_ = 0;
    int selectedMonth_ = 0;
    Label* yearLabel_;
    QSpinBox* stepper_;
    std::vector<QPushButton*> monthButtons_;
};

} // namespace orvo::app
