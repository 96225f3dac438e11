/*
 * Retires the desktop entry of a copy that starts under the older program name, and moves an
 * enabled login start over to the running copy. Environment::live gathers what the work touches,
 * so that runIfNeeded reaches entry files, processes and the trash through replaceable functions.
 * runIfNeeded passes a chain of checks, from the cheapest to the scan of running processes, before
 * it changes anything. It then records the attempt, switches the login start off, moves the entry
 * and switches the login start back on. completeIfNeeded separately settles a login choice left in
 * the preferences.
 */
#include "Tivani/App/BundleRename.h"

#include "Tivani/BuildConfig.h"
#include "Tivani/Services/LaunchService.h"
#include "Tivani/Services/LaunchServiceProviding.h"
#include "platform/files/ReadWholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <exception>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(bundleRenameLog, "com.mavelin.orvo.agenda.bundleRename")

constexpr qint64 maximumEntrySize = 64 * 1024;

// The first word of an Exec line, with the format's quoting undone.
std::optional<QString> firstWord(const QString& exec) {
    // Spaces inside quotes belong to the word, and a backslash there takes the next character as
    // it is. For example, "/opt/My App/orvo-rovore" --login, with its path in quotes, gives
    // /opt/My App/orvo-rovore.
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

// An entry's bare program name is matched against the running programs' file names: which
// copy the entry's PATH would find is not what makes it the older one.
bool programIsRunning(const QString& program) {
    const bool byName = !QFileInfo(program).isAbsolute();
    // The exe links under /proc name the real file, so an absolute path has its own links resolved
    // before the comparison. A path that does not exist resolves to empty text and counts as not
    // running.
    const QString wanted = byName ? program : QFileInfo(program).canonicalFilePath();
    if (wanted.isEmpty())
        return false;
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& process : processes) {
        bool numeric = false;
        process.toLongLong(&numeric);
        // Entries of /proc that are not process numbers are passed over, and so is this process,
        // which must not count as the other copy.
        if (!numeric || process == QString::number(QCoreApplication::applicationPid()))
            continue;
        const QString running =
            QFileInfo(QStringLiteral("/proc/") + process + QStringLiteral("/exe")).symLinkTarget();
        if ((byName ? QFileInfo(running).fileName() : running) == wanted)
            return true;
    }
    return false;
}

// Runs of digits compare as numbers, everything else character by character.
int compareNumerically(const QString& a, const QString& b) {
    // With "1.9" and "1.10" the ones and the dots match, then the run 9 is shorter than 10, so the
    // first text orders before the second. When one text ends first, as "1.2" does against
    // "1.2.0", the longer one is the greater.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && a.at(i).isDigit())
                ++i;
            while (j < b.size() && b.at(j).isDigit())
                ++j;
            QStringView runA = QStringView(a).mid(startA, i - startA);
            QStringView runB = QStringView(b).mid(startB, j - startB);
            // Leading zeros carry no value, so "007" equals "7". The last digit stays even when it
            // is zero, so that a run is not left empty.
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.mid(1);
            // Without leading zeros the longer run is the larger number. Comparing lengths, then
            // digits, avoids a conversion to an integer that a long run could overflow.
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            if (const int order = runA.compare(runB); order != 0)
                return order;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    return i < a.size() ? 1 : (j < b.size() ? -1 : 0);
}

// The same file, through links where the files exist.
bool samePath(const QString& a, const QString& b) {
    // canonicalFilePath gives empty text for a file that does not exist. Two missing files would
    // then look equal, so the cleaned paths are compared instead unless both resolve.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// The entry starts the program by its name from before the rename, wherever it lies.
bool isOlderIdentity(const BundleRename::EntryInfo& entry) {
    return entry.program && QFileInfo(*entry.program).fileName() == BundleRename::olderProgramName;
}

void registerQuietly(LaunchService& service) {
    // A failure to register must not stop the start-up, so it ends here.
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
    // Desktop entries may hold further groups, such as those of actions, with Exec lines of their
    // own. Lines are therefore read only inside the main group, and a repeated key there replaces
    // the earlier value.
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
    // The environment borrows the preferences and the launch services, so both must outlive it.
    environment.defaults = &defaults;
    environment.userEntryPath =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/applications/") + BuildConfig::bundleIdentifier() +
        QStringLiteral(".desktop");
    environment.entry = [](const QString& path) -> std::optional<EntryInfo> {
        platform::files::ReadFailure failure = platform::files::ReadFailure::missing;
        const auto file = platform::files::readWholeFile(path, maximumEntrySize, &failure);
        if (file)
            return readEntry(file->contents);
        if (failure == platform::files::ReadFailure::missing ||
            failure == platform::files::ReadFailure::notRegularFile)
            return std::nullopt;
        // A file that is there but cannot be read gives an entry without a program, which
        // isOlderIdentity rejects, so it is left in place.
        return EntryInfo{};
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
    return compareNumerically(*build, *than) <= 0;
}

BundleRename::Outcome BundleRename::runIfNeeded(const Environment& e) {
    const std::optional<QString> tried = e.defaults->string(trashTriedVersionKey);
    // One attempt is made per build. Two absent values are equal as well, so a program without a
    // build number stops here when no attempt is stored.
    if (tried == e.build)
        return Outcome::nothingDone;
    const std::optional<EntryInfo> older = e.entry(e.userEntryPath);
    if (!older || !isOlderIdentity(*older))
        return Outcome::nothingDone;
    const QString& olderProgram = *older->program;
    // This very program, run under the old name, keeps its own entry.
    if (QFileInfo(olderProgram).isAbsolute() && samePath(olderProgram, e.program))
        return Outcome::nothingDone;
    if (!isOlderOrSame(older->build, e.build))
        return Outcome::nothingDone;
    // Tried again at the next start, once the older copy has quit.
    if (e.isRunning(olderProgram))
        return Outcome::nothingDone;
    // The attempt is recorded before the move, so a trash that fails is not tried again at each
    // start of the same build. The checks above return without recording, which lets them run
    // afresh next time.
    if (e.build)
        e.defaults->set(*e.build, trashTriedVersionKey);
    else
        e.defaults->removeObject(trashTriedVersionKey);
    LaunchService& loginItem = e.launchServices->loginItem();
    LaunchService& launchAgent = e.launchServices->launchAgent();
    // Both states are read before either registration is withdrawn, because they decide what is
    // registered again after the move. That happens whether or not the trash took the entry.
    const bool loginItemWasEnabled = loginItem.isEnabled();
    const bool launchAgentWasEnabled = launchAgent.isEnabled();
    if (loginItemWasEnabled)
        unregisterQuietly(loginItem);
    if (launchAgentWasEnabled)
        unregisterQuietly(launchAgent);
    const bool trashed = e.trash(e.userEntryPath);
    if (trashed)
        qCInfo(bundleRenameLog).noquote()
            << "Moved to the trash the desktop entry" << e.userEntryPath << "of an older copy,"
            << "which started" << olderProgram;
    else
        qCWarning(bundleRenameLog).noquote()
            << "Could not move to the trash the desktop entry" << e.userEntryPath
            << "of an older copy, which starts" << olderProgram;
    // Registered again, they start this copy.
    if (loginItemWasEnabled)
        registerQuietly(loginItem);
    if (launchAgentWasEnabled)
        registerQuietly(launchAgent);
    return trashed ? Outcome::trashed : Outcome::trashFailed;
}

void BundleRename::completeIfNeeded(LocalStorage& defaults,
                                    LaunchServiceProviding& launchServices) {
    const QVariant stored = defaults.object(loginItemKey);
    if (stored.typeId() != QMetaType::Bool)
        return;
    // The key goes before the registration is tried, so a stored choice is acted on once even if
    // registering fails. A value that is not a Boolean is left where it is.
    defaults.removeObject(loginItemKey);
    if (stored.toBool() && !launchServices.loginItem().isEnabled())
        registerQuietly(launchServices.loginItem());
}

} // namespace orvo::app
