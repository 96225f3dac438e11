#pragma once

#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Dates/SystemChangeNotifying.h"
#include "Tivani/Dates/SystemTimeProviding.h"

#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"

#include <memory>
#include <mutex>

namespace orvo::app {

class LocalStorageProvider;

// The application's one source of now and of the calendar in use: the system's calendar
// with the user's first weekday. The calendar is made again, and announced, whenever the
// first-weekday preference, the locale or the time zone changes, and at every midnight even
// when nothing in it changed, so that today markers move on.
class DateProvider final : public ObservableDateProviding {
public:
    // `calendar()` carries the stored first weekday from the start; making it announces
    // nothing. The notifications and the store must outlive the provider.
    DateProvider(const SystemChangeNotifying& notifications,
                 const LocalStorageProvider& localStorage,
                 std::unique_ptr<SystemTimeProviding> system);

    // May be read from any thread.
    platform::Calendar calendar() const override;
    platform::Date now() const override;
    platform::rx::Observable<platform::Calendar> calendarUpdated() const override;

private:
    platform::Calendar update(int firstWeekday);

    std::unique_ptr<SystemTimeProviding> system_;
    mutable std::mutex calendarMutex_;
    platform::Calendar calendar_;
    platform::rx::PublishSubject<platform::Calendar> calendarUpdated_;
    // Last, so that the subscription ends before anything it uses.
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
