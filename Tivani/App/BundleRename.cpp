#include "Tivani/App/BundleRename.h"

#include "Tivani/BuildConfig.h"
#include "Tivani/Services/LaunchService.h"
#include "Tivani/Services/LaunchServiceProviding.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>

namespace orvo::app {
namespace {

constexpr qint64 maximumEntrySize = 64 * 1024;

// The first word of an Exec line, with the format's quoting undone.
std::optional<QString> firstWord(const QString& exec) {
    QString word;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            word += exec.at(++i);
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c.isSpace() && !quoted) {
            if (!word.isEmpty())
                break;
        } else {
            word += c;
        }
    }
    return word.isEmpty() ? std::nullopt : std::optional(word);
}

bool programIsRunning(const QString& program) {
    const QString wanted = QFileInfo(program).canonicalFilePath();
    if (wanted.isEmpty())
        return false;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& process : processes) {
        bool numeric = false;
        process.toLongLong(&numeric);
        if (!numeric || process == QString::number(QCoreApplication::applicationPid()))
            continue;
        const QString running =
            QFileInfo(QStringLiteral("/proc/") + process + QStringLiteral("/exe")).symLinkTarget();
        if (running == wanted)
            return true;
    }
    return false;
}

void registerQuietly(LaunchService& service) {
    try {
        service.registerService();
    } catch (const std::exception&) {
        // The settings show the real state.
    }
}

void unregisterQuietly(LaunchService& service) {
    try {
        service.unregisterService();
    } catch (const std::exception&) {
    }
}

} // namespace

BundleRename::EntryInfo BundleRename::readEntry(const QByteArray& text) {
    EntryInfo info;
    bool inMainGroup = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        if (line.startsWith(QLatin1String("X-Orvo-Build=")))
            info.build = line.mid(13).trimmed();
        else if (line.startsWith(QLatin1String("Exec=")))
            info.program = firstWord(line.mid(5));
    }
    return info;
}

BundleRename::Environment BundleRename::Environment::live(LaunchServiceProviding& launchServices,
                                                          LocalStorage& defaults) {
    Environment environment;
    environment.program = QCoreApplication::applicationFilePath();
    environment.build = BuildConfig::buildNumber();
    environment.defaults = &defaults;
    environment.userEntryPath =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/applications/") + BuildConfig::bundleIdentifier() +
        QStringLiteral(".desktop");
    environment.entry = [](const QString& path) -> std::optional<EntryInfo> {
        QFile file(path);
        if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
            return std::nullopt;
        if (!file.open(QIODevice::ReadOnly) || file.size() > maximumEntrySize)
            return EntryInfo{};
        return readEntry(file.readAll());
    };
    environment.trash = [](const QString& path) { return QFile::moveToTrash(path); };
    environment.launchServices = &launchServices;
    environment.isRunning = &programIsRunning;
    return environment;
}

bool BundleRename::isOlderOrSame(const std::optional<QString>& build,
                                 const std::optional<QString>& than) {
    if (!build || !than || build->isEmpty() || than->isEmpty())
        return false;
    QCollator numeric(QLocale::c());
    numeric.setNumericMode(true);
    return numeric.compare(*build, *than) <= 0;
}

BundleRename::Outcome BundleRename::runIfNeeded(const Environment& e) {
    const std::optional<QString> tried = e.defaults->string(trashTriedVersionKey);
    if (tried == e.build)
        return Outcome::nothingDone;
    const std::optional<EntryInfo> older = e.entry(e.userEntryPath);
    if (!older || !older->program)
        return Outcome::nothingDone;
    // An entry that starts this very program is this install's own.
    const QString olderProgram = QFileInfo(*older->program).isAbsolute()
                                     ? *older->program
                                     : QStandardPaths::findExecutable(*older->program);
    if (olderProgram.isEmpty() ||
        QFileInfo(olderProgram).canonicalFilePath() == QFileInfo(e.program).canonicalFilePath())
        return Outcome::nothingDone;
    if (!isOlderOrSame(older->build, e.build))
        return Outcome::nothingDone;
    // Tried again at the next start, once the older copy has quit.
    if (e.isRunning(olderProgram))
        return Outcome::nothingDone;
    if (e.build)
        e.defaults->set(*e.build, trashTriedVersionKey);
    else
        e.defaults->removeObject(trashTriedVersionKey);
    LaunchService& loginItem = e.launchServices->loginItem();
    LaunchService& launchAgent = e.launchServices->launchAgent();
    const bool loginItemWasEnabled = loginItem.isEnabled();
    const bool launchAgentWasEnabled = launchAgent.isEnabled();
    if (loginItemWasEnabled)
        unregisterQuietly(loginItem);
    if (launchAgentWasEnabled)
        unregisterQuietly(launchAgent);
    const bool trashed = e.trash(e.userEntryPath);
    // Registered again, they start this copy.
    if (loginItemWasEnabled)
        registerQuietly(loginItem);
    if (launchAgentWasEnabled)
        registerQuietly(launchAgent);
    return trashed ? Outcome::trashed : Outcome::trashFailed;
}

void BundleRename::completeIfNeeded(LocalStorage& defaults, LaunchServiceProviding& launchServices) {
    const QVariant stored = defaults.object(loginItemKey);
    if (stored.typeId() != QMetaType::Bool)
        return;
    defaults.removeObject(loginItemKey);
    if (stored.toBool() && !launchServices.loginItem().isEnabled())
        registerQuietly(launchServices.loginItem());
}

} // namespace orvo::app
