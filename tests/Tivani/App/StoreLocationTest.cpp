/*
 * Checks which folder the calendar store settles on when the user may have named one. Each table
 * row gives StoreLocation::choose a name and the same fallback, then compares the chosen path and
 * whether a notice explains the refusal.
 */
#include "Tivani/App/StoreLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::app::StoreLocation;

namespace {

TEST(StoreLocation, UsesTheNamedFolderOnlyWhenItCanBeRead) {
    QTemporaryDir home;
    const QString fallback = home.filePath(QStringLiteral("default"));
    const QString chosen = home.filePath(QStringLiteral("vdir"));
    QDir().mkpath(chosen);
    const QString locked = home.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    // Write permission alone leaves the owner unable to list or enter the folder.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    const QString file = home.filePath(QStringLiteral("a-file"));
    QFile(file).open(QIODevice::WriteOnly);

    struct Case {
        const char* name;
        std::optional<QString> named;
        QString expected;
        bool notice;
    };
    // A blank name counts as none and gives no notice, while a name that cannot be used gives the
    // fallback with one. The trailing slash of the readable folder is removed from the result.
    const Case cases[] = {
        {"nothing named", std::nullopt, fallback, false},
        {"blank", QStringLiteral("  "), fallback, false},
        {"a readable folder", chosen + QStringLiteral("/"), chosen, false},
        {"missing", home.filePath(QStringLiteral("missing")), fallback, true},
        {"a file", file, fallback, true},
        {"relative", QStringLiteral("vdir"), fallback, true},
        {"unreadable", locked, fallback, geteuid() != 0},
    };
    for (const Case& c : cases) {
        const StoreLocation location = StoreLocation::choose(c.named, fallback);
        if (c.name == std::string_view("unreadable") && geteuid() == 0)
            continue; // root reads every folder
        EXPECT_EQ(location.rootPath, c.expected) << c.name;
        EXPECT_EQ(location.notice.has_value(), c.notice) << c.name;
    }
    // Gives the permissions back so that QTemporaryDir can clear the folder away when it goes out
    // of scope.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
