// Any program can start the application with arguments or send it links over the session
// bus: no input may crash the parser, and whatever it takes must be a short link of the
// application's own schemes.
//
// Input: raw UTF-16 text, split into arguments at line breaks.
#include "FuzzInput.h"

#include "Tivani/App/AppLink.h"
#include "Tivani/App/LaunchArguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const QStringList arguments = utf16From(data, size).split(u'\n');
    const LaunchArguments parsed = LaunchArguments::parse(arguments);
    if (static_cast<qsizetype>(parsed.links.size()) + parsed.droppedArguments > arguments.size())
        std::abort();
    for (const QUrl& link : parsed.links) {
        if (!AppLink::isOwnScheme(link) || !link.isValid())
            std::abort();
        // What is forwarded to the running copy is taken there again.
        const QString text = link.toString(QUrl::FullyEncoded);
        if (text.size() > AppLink::maximumLength || !AppLink::accept(text))
            std::abort();
    }
    return 0;
}
