#pragma once

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Map.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <QWidget>

#include <vector>

namespace orvo::kit {
class OrvoPreferences;
}

namespace orvo::app {

// The sleeping mascot shown in place of an empty event list. It draws nothing while the mascot
// is switched off in the settings.
class FreeDayOrvitoView : public QWidget {
    Q_OBJECT

public:
    static constexpr double mascotSize = 16;
    static constexpr int verticalSpace = 6;

    explicit FreeDayOrvitoView(kit::OrvoPreferences& defaults, QWidget* parent = nullptr);
};

namespace FreeDayOrvito {

// The view, hidden at first, shown while the day has nothing to list, the search field is not
// shown and the mascot is on. The binding lives in `disposeBag` and is applied on `scheduler`.
QWidget* makeView(const platform::rx::Observable<bool>& itemsAreEmpty,
                  const platform::rx::Observable<bool>& isSearching,
                  platform::rx::DisposeBag& disposeBag, kit::OrvoPreferences& defaults,
                  platform::rx::ImmediateSchedulerPtr scheduler);

template <typename Item>
QWidget* makeView(const platform::rx::Observable<std::vector<Item>>& items,
                  const platform::rx::Observable<bool>& isSearching,
                  platform::rx::DisposeBag& disposeBag, kit::OrvoPreferences& defaults,
                  platform::rx::ImmediateSchedulerPtr scheduler) {
    return makeView(
        items | platform::rx::map([](const std::vector<Item>& list) { return list.empty(); }),
        isSearching, disposeBag, defaults, std::move(scheduler));
}

} // namespace FreeDayOrvito

} // namespace orvo::app
