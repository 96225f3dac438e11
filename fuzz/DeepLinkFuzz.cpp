// Any program can open a link of the application's scheme: no link may crash the parser, and
// every route it gives must come back unchanged through its own link.
//
// Input: raw UTF-16 text, read as a URL.
#include "FuzzInput.h"

#include "RoridoDizi/DeepLinks/DeepLink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8000)
        return 0;
    const QUrl url(utf16From(data, size));
    const std::optional<DeepLink::Route> route = DeepLink::parse(url);
    if (!route)
        return 0;
    if (route->kind == DeepLink::Route::Kind::event && route->id.isEmpty())
        std::abort();
    // An id that is not valid UTF-16 has no link of its own.
    if (route->kind == DeepLink::Route::Kind::event && !QStringView(route->id).isValidUtf16())
        return 0;
    if (DeepLink::parse(DeepLink::url(*route)) != route)
        std::abort();
    return 0;
}
