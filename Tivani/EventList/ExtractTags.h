#pragma once

#include <QString>
#include <QStringList>

namespace orvo::app {

// A search text split into its "#tag" words and the rest.
struct ExtractedTags {
    // The tag words without their "#"; a lone "#" gives an empty tag.
    QStringList tags;
    // The other words joined by single spaces; the whole text unchanged when it holds no "#".
    QString searchTerm;

    friend bool operator==(const ExtractedTags&, const ExtractedTags&) = default;
};

ExtractedTags extractTags(const QString& searchText);

} // namespace orvo::app
