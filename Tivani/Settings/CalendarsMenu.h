#pragma once

#include "platform/rx/Observable.h"

#include <QMenu>

#include <memory>

class QScrollArea;
class QWidgetAction;
class QVBoxLayout;

namespace orvo::app {

class CalendarListViewModel;
class CalendarsSettingsModel;
class LazyRows;

// The calendars submenu of the popover's settings menu: the calendars page's sections and
// rows in a 280-pixel column, without settings buttons, with titles that follow the text
// scaling. The menu is as tall as the list up to 500 pixels, then the list scrolls; every
// opening starts at the top. Rows below the first 500 pixels are built when scrolled to, so
// that a long list opens as fast as a short one.
class CalendarsMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int width = 280;
    static constexpr int greatestHeight = 500;

    // The calendar list model outlives the menu.
    CalendarsMenu(CalendarListViewModel& viewModel, platform::rx::Observable<double> textScaling,
                  QWidget* parent = nullptr);
    ~CalendarsMenu() override;

    CalendarsSettingsModel& model() const { return *model_; }
    QScrollArea* scrollArea() const { return scrollArea_; }

private:
    void showSections();
    void showTextScale();
    void fitHeight();

    std::unique_ptr<CalendarsSettingsModel> model_;
    QWidgetAction* listAction_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    std::unique_ptr<LazyRows> lazyRows_;
};

} // namespace orvo::app
