#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Preferences/LocalStorage.h"
#include "Tivani/Settings/StatusItemSettings.h"
#include "Tivani/StatusItems/StatusItemDateText.h"
#include "Tivani/StatusItems/StatusItemFace.h"

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

#include <QImage>
#include <QStringList>

#include <memory>

namespace orvo::app {

// The date item: which icons and text it shows, its face as a mask for the tray, and whether
// it is shown. Keeps the item's position while it is moved and restores it when it is shown
// again. Main thread only; everything given must outlive the model.
class StatusItemViewModel {
public:
    // `dateChanged` fires when the day may have changed (the main view model's refreshDate);
    // `nextEventCalendars` are the calendars chosen for the next-event item, searched for
    // birthdays; `lunarText` gives the Chinese lunar date (none: the Chinese calendar's).
    StatusItemViewModel(platform::rx::Observable<platform::rx::Unit> dateChanged,
                        platform::rx::Observable<QStringList> nextEventCalendars,
                        const StatusItemSettings& settings,
                        std::shared_ptr<const ObservableDateProviding> dateProvider,
                        CalendarServiceProviding& calendarService, LocalStorage& localStorage,
                        platform::rx::SchedulerPtr scheduler, StatusItemMetrics metrics = {},
                        StatusItemDateText::LunarText lunarText = {});
    StatusItemViewModel(const StatusItemViewModel&) = delete;
    StatusItemViewModel& operator=(const StatusItemViewModel&) = delete;

    platform::rx::Observable<StatusItemIconsAndText> iconsAndText() const { return iconsAndText_; }
    platform::rx::Observable<bool> isVisible() const { return isVisible_; }
    // The face as a mask: paint it in the panel's text colour before handing it to the tray.
    platform::rx::Observable<QImage> image() const { return image_; }

    // The icon's height for a text scaling: 14.5 points at the default 1.2.
    static double iconSize(double textScaling);

private:
    platform::rx::Observable<bool>
    birthdayFlag(platform::rx::Observable<platform::rx::Unit> dateChanged,
                 platform::rx::Observable<QStringList> nextEventCalendars);
    platform::rx::Observable<QString> dateText(platform::rx::SchedulerPtr scheduler);

    const StatusItemSettings& settings_;
    std::shared_ptr<const ObservableDateProviding> dateProvider_;
    CalendarServiceProviding& calendarService_;
    std::shared_ptr<StatusItemDateText> dateTextMaker_;
    std::shared_ptr<StatusItemFace> face_;
    platform::rx::Observable<StatusItemIconsAndText> iconsAndText_;
    platform::rx::Observable<bool> isVisible_;
    platform::rx::Observable<QImage> image_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
