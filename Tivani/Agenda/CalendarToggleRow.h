#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"

#include <QAbstractButton>

#include <functional>

namespace orvo::app {

// One calendar's line in the sidebar: a check box in the calendar's colour and its title.
// Clicking anywhere on the line runs `toggle`; the drawn state follows `setOn`.
class CalendarToggleRow final : public QAbstractButton {
    Q_OBJECT
public:
    CalendarToggleRow(core::CalendarModel calendar, bool isOn, std::function<void()> toggle,
                      QWidget* parent = nullptr);

    const core::CalendarModel& calendar() const { return calendar_; }
    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    core::CalendarModel calendar_;
};

} // namespace orvo::app
