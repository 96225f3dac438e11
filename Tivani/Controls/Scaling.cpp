/*
 * Turns the stored text-scaling preference into one stream, built on the first call and handed to
 * every later caller.
 */
#include "Tivani/Controls/Scaling.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "platform/rx/Share.h"

namespace orvo::app {

platform::rx::Observable<double> Scaling::observable() {
    static const auto shared = LocalStorageProvider::shared().textScaling.observable() |
                               platform::rx::share(platform::rx::ShareReplay::latest);
    return shared;
}

} // namespace orvo::app
