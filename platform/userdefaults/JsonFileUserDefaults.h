#pragma once

#include "platform/userdefaults/InMemoryUserDefaults.h"

namespace orvo::platform {

// User defaults kept in a JSON file (see UserDefaultsJson.h). Every change rewrites the file
// whole: a temporary file in the same folder, readable by the user alone from the start,
// renamed into place. Registered defaults are never written.
class JsonFileUserDefaults final : public InMemoryUserDefaults {
public:
    // A larger file is no preferences file of ours.
    static constexpr qint64 maximumFileSize = 4 * 1024 * 1024;

    // Reads the file now; a missing file is an empty store. A file that cannot be read as
    // preferences is moved aside to "<name>.invalid", so that the next write loses nothing.
    explicit JsonFileUserDefaults(QString path);

    // "$XDG_CONFIG_HOME/<folderName>/preferences.json".
    static QString standardPath(const QString& folderName);

    const QString& path() const { return path_; }

protected:
    bool persist(const QVariantMap& stored) override;

private:
    QString path_;
};

} // namespace orvo::platform
