/*
 * Runs AutostartEntry against a temporary configuration folder and checks the desktop file it
 * leaves there. The helper builds a new entry on every call, so what install() did reaches a later
 * isEnabled() or remove() through the disk alone, as it would between two runs of the application.
 * The enabled state is also read from contents written by the tests themselves, which checks the
 * reading apart from the writing.
 */
#include "platform/launch/AutostartEntry.h"

#include "platform/launch/LaunchRegistrationError.h"
#include "tests/platform/launch/LaunchFilesFixture.h"

using orvo::platform::AutostartEntry;
using orvo::platform::LaunchRegistrationError;

namespace {

struct AutostartEntryInTemporaryConfig : orvo::test::LaunchFilesFixture {
    AutostartEntry entry() const {
        return AutostartEntry(configHome, {QStringLiteral("com.mavelin.orvo.agenda"),
                                           QStringLiteral("Orvo Calendar"),
                                           QStringLiteral("com.mavelin.orvo.agenda"), program});
    }
};

TEST_F(AutostartEntryInTemporaryConfig, InstallWritesTheEntryTheSessionStarts) {
    entry().install();

    EXPECT_EQ(entry().filePath(),
              configHome + QStringLiteral("/autostart/com.mavelin.orvo.agenda.desktop"));
    // The program's folder is named "Orvo $Calendar". Quoting puts a backslash before the dollar,
    // and the string escaping of desktop files doubles that backslash, so the file holds two
    // backslashes and the literal here needs four.
    EXPECT_EQ(
        contentsOf(entry().filePath()),
        "[Desktop Entry]\nType=Application\nName=Orvo Calendar\nExec=\"" + root.path().toUtf8() +
            "/Orvo \\\\$Calendar/orvo-calendar\"\nIcon=com.mavelin.orvo.agenda\nTerminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(entry().isEnabled());
    EXPECT_EQ(entries(configHome + QStringLiteral("/autostart")),
              QStringList{QStringLiteral("com.mavelin.orvo.agenda.desktop")});
}

TEST_F(AutostartEntryInTemporaryConfig, RemoveUndoesInstallAndMayRunTwice) {
    entry().install();
    entry().remove();
    EXPECT_FALSE(QFile::exists(entry().filePath()));
    EXPECT_FALSE(entry().isEnabled());
    // The file is already gone by now, and remove() has to take that as done rather than as an
    // error.
    EXPECT_NO_THROW(entry().remove());
}

TEST_F(AutostartEntryInTemporaryConfig, AnEntrySwitchedOffByTheDesktopIsNotEnabled) {
    struct Case {
        const char* name;
        QByteArray contents;
        bool enabled;
    };
    // A key counts only in the main group: Hidden=true below "[Desktop Action x]" leaves the entry
    // enabled, while a file without "[Desktop Entry]" is not enabled at all.
    const Case cases[] = {
        {"hidden", "[Desktop Entry]\nType=Application\nHidden=true\n", false},
        {"autostart off", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"keys of another group",
         "[Desktop Entry]\nType=Application\n[Desktop Action x]\nHidden=true\n", true},
        {"no main group", "Type=Application\n", false},
        {"plain", "[Desktop Entry]\nType=Application\n", true},
    };
    // write() does not create parent folders, and no install() has run here to make them.
    QDir().mkpath(configHome + QStringLiteral("/autostart"));
    for (const Case& row : cases) {
        write(entry().filePath(), row.contents);
        EXPECT_EQ(entry().isEnabled(), row.enabled) << row.name;
    }
}

TEST_F(AutostartEntryInTemporaryConfig, InstallingAMissingProgramWritesNothing) {
    const AutostartEntry missing(configHome, {QStringLiteral("x"), QStringLiteral("X"), QString(),
                                              root.filePath(QStringLiteral("none"))});
    try {
        missing.install();
        // FAIL() returns from the test instead of throwing, so the handler below sees only what
        // install() threw.
        FAIL() << "installed a missing program";
    } catch (const LaunchRegistrationError& error) {
        EXPECT_EQ(error.kind(), LaunchRegistrationError::Kind::missingProgram);
    }
    EXPECT_FALSE(QFile::exists(missing.filePath()));
}

} // namespace

// The session starts the application with "--login", so that it knows it was not started by
// the user; only plain options reach the Exec line.
TEST_F(AutostartEntryInTemporaryConfig, TheEntryCarriesPlainOptionsOnly) {
    QDir().mkpath(root.filePath(QStringLiteral("bin")));
    const QString executable = root.filePath(QStringLiteral("bin/orvo-calendar"));
    QFile file(executable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    file.close();
    const AutostartEntry withOptions(
        configHome, {QStringLiteral("com.mavelin.orvo.agenda"), QStringLiteral("Orvo Calendar"),
                     QStringLiteral("com.mavelin.orvo.agenda"), executable,
                     {QStringLiteral("--login"), QStringLiteral("; rm -rf ~"), QStringLiteral("%u")}});
    // contents() gives the text without an install. Of the three options only "--login" is kept:
    // the second holds blanks and a semicolon, the third is a field code. The newline straight
    // after "--login" in the expected text makes the match fail if either of them follows it.
    const QByteArray text = withOptions.contents();
    const QByteArray expected = "Exec=\"" + executable.toUtf8() + "\" --login\n";
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
}
