#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvo::platform {

// A program started when the user logs in to the desktop: a desktop entry in
// "<config home>/autostart/<id>.desktop", as every freedesktop session reads it.
class AutostartEntry {
public:
    struct Program {
        // The desktop-file identifier, which names the file.
        QString desktopId;
        QString name;
        QString iconName;
        // Absolute path of the program.
        QString path;
        // Fixed options of our own ("--login"), never text from outside.
        QStringList arguments;
    };

    AutostartEntry(QString configHome, Program program);

    QString filePath() const;

    // The entry is there and the session will start it: not hidden, and not switched off
    // by the desktop's start-up settings.
    bool isEnabled() const;
    // Writes the entry whole. Throws LaunchRegistrationError.
    void install() const;
    // Removes the entry, if there is one. Throws LaunchRegistrationError.
    void remove() const;

    // The file as install() writes it.
    QByteArray contents() const;

    // Entries larger than this are not ours and are not read.
    static constexpr qint64 maxFileSize = 64 * 1024;

private:
    QString configHome_;
    Program program_;
};

} // namespace orvo::platform
