#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace orvo::launcher {

// Starts a program that outlives the launcher: stopping the launcher never ends it.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // The new process's id, or none when it could not be started.
    virtual std::optional<qint64> startDetached(const QString& program,
                                                const QStringList& arguments) = 0;
};

// Runs the program by its absolute path with the given arguments, never through a shell.
class DetachedProcessStarter final : public ProcessStarter {
public:
    std::optional<qint64> startDetached(const QString& program,
                                        const QStringList& arguments) override;
};

} // namespace orvo::launcher
