#pragma once

#include "Tivani/Settings/GeneralSettingsModel.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QToolButton;

namespace orvo::app {

// One weekday as a round chip: filled in the accent colour while highlighted.
class WeekdayChipButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit WeekdayChipButton(const WeekdayChip& chip, QWidget* parent = nullptr);

    const WeekdayChip& chip() const { return chip_; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    WeekdayChip chip_;
};

// The highlighted-days control: the week moved one day earlier or later by the arrows, a
// chip per day that turns its highlight on or off. The chips follow the model's list; a click
// only asks the settings model.
class WeekdayChips : public QWidget {
    Q_OBJECT
public:
    explicit WeekdayChips(GeneralSettingsModel& model, QWidget* parent = nullptr);

    QToolButton* earlier() const { return earlier_; }
    QToolButton* later() const { return later_; }
    const std::vector<WeekdayChipButton*>& chips() const { return chips_; }

private:
    void showChips();

    GeneralSettingsModel& model_;
    QHBoxLayout* chipLayout_;
    QToolButton* earlier_;
    QToolButton* later_;
    std::vector<WeekdayChipButton*> chips_;
};

} // namespace orvo::app
