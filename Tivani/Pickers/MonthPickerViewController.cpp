/*
 * Keeps one selected year and month and mirrors them in a label, a stepper and a grid of checkable
 * buttons. Stepper and button signals end in the two setters, which store the value, redraw
 * through updateUI and then call onSelect. update() takes the same path with a flag raised that
 * silences the callback. The constructor must create the layout before the header and grid are set
 * up, since both append to it.
 */
#include "Tivani/Pickers/MonthPickerViewController.h"

#include "Tivani/Controls/Label.h"
#include "Tivani/Controls/TrackedMenu.h"

#include "OrvoKit/Tokens/OrvoTheme.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/DateFormatSymbols.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace orvo::app {

namespace {

constexpr int columns = 4;
constexpr QSize monthCell(45, 35);
constexpr int margin = 8;

// Only the arrows of the stepper show; the year is the label beside them.
class YearStepper : public QSpinBox {
public:
    YearStepper() {
        lineEdit()->hide();
        setFrame(false);
    }
};

QFont yearFont() {
    QFont font;
    font.setPointSizeF(14);
    font.setBold(true);
    return font;
}

} // namespace

MonthPickerViewController::MonthPickerViewController(
    const core::DateProviding& dateProvider,
    std::optional<platform::rx::Observable<double>> scaling, QWidget* parent)
    : QWidget(parent), dateProvider_(dateProvider),
      yearLabel_(new Label(QString(), yearFont(), std::nullopt, Qt::AlignCenter, scaling)),
      stepper_(new YearStepper) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    setupHeaderRow();
    setupMonthGrid();
    updateUI();
}

void MonthPickerViewController::setupHeaderRow() {
    // Set before the signal is connected: the range moves the stepper from 0 to 2000, which would
    // otherwise arrive as a year step.
    stepper_->setRange(firstYear, lastYear);
    stepper_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    stepper_->setFocusPolicy(Qt::NoFocus);
    stepper_->setFixedSize(18, 26);
    connect(stepper_, &QSpinBox::valueChanged, this,
            &MonthPickerViewController::yearStepperChanged);
    auto* row = new QHBoxLayout;
    row->setSpacing(margin);
    row->addStretch();
    row->addWidget(yearLabel_);
    row->addWidget(stepper_);
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void MonthPickerViewController::setupMonthGrid() {
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    const QStringList names = platform::DateFormatSymbols::monthSymbols(
        dateProvider_.calendar(), platform::SymbolWidth::abbreviated,
        platform::SymbolContext::standalone);
    // A calendar with a thirteenth month name still gets twelve buttons, and a shorter list gets
    // fewer.
    for (int index = 0; index < std::min<int>(12, int(names.size())); ++index) {
        auto* button = new QPushButton(names[index]);
        button->setCheckable(true);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(monthCell);
        const int month = index + 1;
        connect(button, &QPushButton::clicked, this, [this, month] { monthClicked(month); });
        // Index 5, the sixth month, lands in row 1, column 1.
        grid->addWidget(button, index / columns, index % columns);
        monthButtons_.push_back(button);
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void MonthPickerViewController::update(platform::Date date) {
    // Without the flag the year setter would report the new year together with the old month.
    updating_ = true;
    const platform::Calendar calendar = dateProvider_.calendar();
    setSelectedYear(calendar.component(platform::CalendarComponent::year, date));
    setSelectedMonth(calendar.component(platform::CalendarComponent::month, date));
    updating_ = false;
}

void MonthPickerViewController::setSelectedYear(int year) {
    // Same limits as the stepper, so label and stepper agree: 1995 becomes 2000 and 2105 becomes
    // 2100, while update() still takes the month from the date as given.
    selectedYear_ = std::clamp(year, firstYear, lastYear);
    updateUI();
    reportSelection();
}

void MonthPickerViewController::setSelectedMonth(int month) {
    selectedMonth_ = month;
    updateUI();
    reportSelection();
}

void MonthPickerViewController::reportSelection() {
    // Runs after the redraw, so the callback finds the picker already showing the new selection.
    // An unset callback is allowed.
    if (!updating_ && onSelect)
        onSelect({selectedYear_, selectedMonth_});
}

void MonthPickerViewController::yearStepperChanged(int year) {
    setSelectedYear(year);
}

void MonthPickerViewController::monthClicked(int month) {
    // Selecting comes first, so the choice is reported before the menu closes. It also checks the
    // button again when the selected month is clicked, since that click has just unchecked it.
    setSelectedMonth(month);
    // The nearest enclosing menu is closed; a picker placed outside a menu just stays open.
    for (QWidget* ancestor = parentWidget(); ancestor != nullptr;
         ancestor = ancestor->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(ancestor)) {
            menu->close();
            break;
        }
}

void MonthPickerViewController::updateUI() {
    yearLabel_->setText(QString::number(selectedYear_));
    {
        // Otherwise setValue would re-enter setSelectedYear through the stepper's signal, and one
        // call from code would report twice.
        const QSignalBlocker quiet(stepper_);
        stepper_->setValue(selectedYear_);
    }
    for (std::size_t index = 0; index < monthButtons_.size(); ++index) {
        QPushButton* button = monthButtons_[index];
        const bool selected = int(index) + 1 == selectedMonth_;
        button->setChecked(selected);
        // Starting from the picker's own palette clears the accent from a button that is no longer
        // selected.
        QPalette colours = palette();
        if (selected) {
            colours.setColor(QPalette::Button, kit::OrvoTheme::accent());
            colours.setColor(QPalette::ButtonText, Qt::white);
        }
        button->setPalette(colours);
        // A flat button does not paint its background, so the selected one must be raised for the
        // accent to show.
        button->setFlat(!selected);
        button->setAutoFillBackground(selected);
    }
}

QMenu* MonthPickerViewController::makeMenu(MonthPickerViewController* picker, QWidget* parent) {
    auto* menu = new TrackedMenu(parent);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(picker);
    menu->addAction(action);
    // Refits the picker to its current contents just before the menu shows. With the picker as
    // context, the connection ends when it is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, picker, [picker] { picker->adjustSize(); });
    return menu;
}

} // namespace orvo::app
