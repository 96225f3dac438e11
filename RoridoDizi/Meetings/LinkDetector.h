#pragma once

#include "platform/foundation/TextRange.h"

#include <QString>
#include <QUrl>

#include <vector>

namespace orvo::core {

// A link found in free text: the URL it stands for and where its text lies.
struct DetectedLink {
    QUrl url;
    platform::TextRange range;

    friend bool operator==(const DetectedLink&, const DetectedLink&) = default;
};

// Finds links in free text such as an event's notes or place: URLs with a scheme
// ("https://…", "msteams:/l/…", "mailto:…"), and host names with a path or starting with
// "www." ("zoom.us/j/1", read as http). Punctuation that closes a sentence or a bracket
// around the link is not part of it.
class LinkDetector {
public:
    LinkDetector() = delete;

    // Only this much of a text is scanned: notes pasted from anywhere can be huge, and the
    // links that matter sit near their top.
    static constexpr qsizetype maxScannedLength = 100'000;

    // The links in order of position.
    static std::vector<DetectedLink> links(const QString& text);
};

} // namespace orvo::core
