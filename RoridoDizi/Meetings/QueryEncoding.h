#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace orvo::core {

// Query strings that servers read the same way whatever they make of "+".
class QueryEncoding {
public:
    QueryEncoding() = delete;

    // Every "+" written as "%2B", since some servers read a bare "+" as a space.
    static std::optional<QString> strictPlus(const std::optional<QString>& percentEncodedQuery);

    // "name=value&…" with every value encoded as one query value: no text can end a value or
    // add a parameter. The names are fixed ASCII words, written as they are.
    static QString query(const std::vector<std::pair<QString, QString>>& items);
};

} // namespace orvo::core
