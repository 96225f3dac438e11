#pragma once

namespace orvo::platform::rx {

// The element of a stream whose events carry no value: a tap, a tick, "something changed".
struct Unit {
    friend constexpr bool operator==(Unit, Unit) = default;
};

} // namespace orvo::platform::rx
