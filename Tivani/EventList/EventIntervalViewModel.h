#pragma once

#include "platform/rx/Observable.h"

#include <QString>

namespace orvo::app {

// A gap row between two events of one day: the free time as text, and whether the gap is
// over (the event after it started or ended).
class EventIntervalViewModel {
public:
    EventIntervalViewModel(platform::rx::Observable<QString> text,
                           platform::rx::Observable<bool> fade)
        : text_(std::move(text)), fade_(std::move(fade)) {}

    platform::rx::Observable<QString> text() const { return text_; }
    platform::rx::Observable<bool> fade() const { return fade_; }

private:
    platform::rx::Observable<QString> text_;
    platform::rx::Observable<bool> fade_;
};

} // namespace orvo::app
