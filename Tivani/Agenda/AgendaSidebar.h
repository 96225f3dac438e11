#pragma once

#include "Tivani/Preferences/LocalStorage.h"

#include "Tivani/Agenda/AgendaEventActions.h"

#include <QScrollArea>

#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace orvo::app {

class AgendaViewModel;
class CalendarToggleRow;
class CollapsibleHeader;
class MiniMonthView;
class UpcomingRow;
class WorkspaceServiceProviding;

// The agenda window's left column: the small month, the next events, the calendars by
// account with a check box each, and, while no Microsoft 365 account is signed in, where to
// connect one. Whether the calendars are folded is kept in the preferences.
class AgendaSidebar final : public QScrollArea {
    Q_OBJECT
public:
    static inline const QString expandedKey = QStringLiteral("orvo.agenda.sidebar.calendarsExpanded");
    static constexpr int fixedWidth = 250;

    AgendaSidebar(AgendaViewModel& model, LocalStorage& storage,
                  std::shared_ptr<WorkspaceServiceProviding> workspace,
                  AgendaEventCardFactory eventCard, QWidget* parent = nullptr);

    MiniMonthView* miniMonth() const { return miniMonth_; }
    const std::vector<UpcomingRow*>& upcomingRows() const { return upcomingRows_; }
    const std::vector<CalendarToggleRow*>& calendarRows() const { return calendarRows_; }
    CollapsibleHeader* calendarsHeader() const { return calendarsHeader_; }
    QWidget* microsoftNote() const { return microsoftNote_; }
    bool calendarsExpanded() const;

private:
    void rebuildUpcoming();
    void rebuildCalendars();
    void showToggles();
    void showMicrosoftNote();
    void setCalendarsExpanded(bool expanded);

    AgendaViewModel& model_;
    LocalStorage& storage_;
    std::shared_ptr<WorkspaceServiceProviding> workspace_;
    AgendaEventCardFactory eventCard_;
    MiniMonthView* miniMonth_;
    QWidget* upcomingSection_;
    QVBoxLayout* upcomingLayout_;
    std::vector<UpcomingRow*> upcomingRows_;
    QWidget* calendarsSection_;
    CollapsibleHeader* calendarsHeader_;
    QWidget* groups_ = nullptr;
    std::vector<CalendarToggleRow*> calendarRows_;
    QWidget* microsoftNote_;
};

} // namespace orvo::app
