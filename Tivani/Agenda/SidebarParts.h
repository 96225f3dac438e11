#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"

#include <QAbstractButton>
#include <QLabel>

#include <functional>

namespace orvo::app {

// A small upper-case heading of the agenda sidebar ("UP NEXT", an account's name).
class SectionTitle final : public QLabel {
    Q_OBJECT
public:
    explicit SectionTitle(const QString& text, QWidget* parent = nullptr);
};

// A heading that folds the list under it: the title, and a chevron pointing down while open
// and right while folded. A click flips `isExpanded`.
class CollapsibleHeader final : public QAbstractButton {
    Q_OBJECT
public:
    CollapsibleHeader(const QString& title, bool isExpanded, QWidget* parent = nullptr);

    bool isExpanded() const { return isExpanded_; }
    void setExpanded(bool expanded);
    QSize sizeHint() const override;

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateTooltip();

    bool isExpanded_;
};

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
