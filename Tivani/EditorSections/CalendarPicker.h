#pragma once

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "Tivani/Settings/CalendarSection.h"

#include <QString>
#include <QToolButton>

#include <optional>
#include <vector>

class QActionGroup;
class QMenu;

namespace orvo::app {

// The title of the first calendar, in section order, whose id is `selectedCalendarId`; empty
// when nothing is selected or no calendar has that id.
QString selectedCalendarTitle(const std::vector<CalendarSection>& calendarSections,
                              const std::optional<QString>& selectedCalendarId);

// The calendar an editor's item goes to, as a tinted capsule with a coloured dot and the
// calendar's title; its menu lists the calendars under their accounts. The host owns the
// selection and its colour: choosing only reports the calendar's id through `calendarChosen`,
// and the host answers with the setters.
class CalendarPicker : public QToolButton {
    Q_OBJECT

public:
    static constexpr int greatestWidth = 180;
    static constexpr int fontPixels = 12;

    CalendarPicker(std::vector<CalendarSection> calendarSections,
                   std::optional<QString> selectedCalendarId,
                   core::CalendarColor selectedCalendarColor, QWidget* parent = nullptr);

    const std::vector<CalendarSection>& calendarSections() const { return calendarSections_; }
    void setCalendarSections(std::vector<CalendarSection> calendarSections);
    const std::optional<QString>& selectedCalendarId() const { return selectedCalendarId_; }
    void setSelectedCalendarId(const std::optional<QString>& selectedCalendarId);
    const core::CalendarColor& selectedCalendarColor() const { return selectedCalendarColor_; }
    void setSelectedCalendarColor(const core::CalendarColor& selectedCalendarColor);

    QString selectedCalendarTitle() const;
    // The menu, refilled whenever the sections or the selection change.
    QMenu* calendarMenu() const { return menu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void calendarChosen(const QString& calendarId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fillMenu();
    void showSelection();
    bool isDark() const;

    std::vector<CalendarSection> calendarSections_;
    std::optional<QString> selectedCalendarId_;
    core::CalendarColor selectedCalendarColor_;
    QMenu* menu_;
    QActionGroup* choices_ = nullptr;
};

} // namespace orvo::app
