/*
 * Records whether each variable was set, along with its bytes, before changing it, so the
 * destructor can tell an empty value from an unset one.
 */
#include "tests/support/TestEnvironment.h"

#include <QtGlobal>

namespace orvo::test {

ScopedEnvironment::ScopedEnvironment(
    std::initializer_list<std::pair<const char*, const char*>> variables) {
    for (const auto& [name, value] : variables) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        if (value == nullptr)
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    // Newest first, so a name listed twice ends at its value from before the first change.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->wasSet)
            qputenv(it->name.constData(), it->value);
        else
            qunsetenv(it->name.constData());
    }
}

} // namespace orvo::test
