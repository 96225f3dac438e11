#pragma once

#include <QString>

namespace orvo::app {

// What the updater knows of a newer version.
struct UpdateStatus {
    enum class Kind { initial, fetching, newVersion, downloading };

    Kind kind = Kind::initial;
    // The version, for newVersion and downloading.
    QString version;

    static UpdateStatus initial() { return {}; }
    static UpdateStatus fetching() { return {Kind::fetching, {}}; }
    static UpdateStatus newVersion(QString version) { return {Kind::newVersion, std::move(version)}; }
    static UpdateStatus downloading(QString version) {
        return {Kind::downloading, std::move(version)};
    }

    friend bool operator==(const UpdateStatus&, const UpdateStatus&) = default;
};

} // namespace orvo::app
