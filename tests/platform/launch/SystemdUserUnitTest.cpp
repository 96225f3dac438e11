/*
 * Installs a systemd user unit into a temporary configuration folder and checks the two things
 * that make it work: the unit file, and the link by which the graphical session's target wants it.
 * The unit counts as enabled only while that link leads to that file. As the helper makes a new
 * object per call, the state is carried by the disk.
 */
#include "platform/launch/SystemdUserUnit.h"

#include "tests/platform/launch/LaunchFilesFixture.h"

#include <QFileInfo>

using orvo::platform::SystemdUserUnit;

namespace {

struct SystemdUserUnitInTemporaryConfig : orvo::test::LaunchFilesFixture {
    SystemdUserUnit unit() const {
        return SystemdUserUnit(configHome,
                               {QStringLiteral("com.mavelin.orvo.agenda.launcher.service"),
                                QStringLiteral("Orvo Calendar launcher"), program});
    }
    QString folder() const { return configHome + QStringLiteral("/systemd/user"); }
};

TEST_F(SystemdUserUnitInTemporaryConfig, InstallWritesTheUnitAndTheSessionTargetWantsIt) {
    unit().install();

    EXPECT_EQ(unit().filePath(),
              folder() + QStringLiteral("/com.mavelin.orvo.agenda.launcher.service"));
    // The dollar in the folder name "Orvo $Calendar" is doubled here, which is how systemd writes
    // a literal dollar in ExecStart.
    EXPECT_EQ(contentsOf(unit().filePath()),
              "[Unit]\nDescription=Orvo Calendar launcher\nPartOf=graphical-session.target\n"
              "After=graphical-session.target\nStartLimitIntervalSec=600\nStartLimitBurst=5\n"
              "\n[Service]\nType=simple\nExecStart=\"" +
                  root.path().toUtf8() +
                  "/Orvo $$Calendar/orvo-calendar\"\nRestart=on-success\nRestartSec=10\n"
                  "KillMode=process\n\n[Install]\nWantedBy=graphical-session.target\n");
    const QFileInfo link(
        folder() +
        QStringLiteral("/graphical-session.target.wants/com.mavelin.orvo.agenda.launcher.service"));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), unit().filePath());
    EXPECT_TRUE(unit().isEnabled());
    // A count of one shows that nothing but the link was left in the wants folder.
    EXPECT_EQ(entries(QFileInfo(unit().wantsLinkPath()).path()).size(), 1);
}

TEST_F(SystemdUserUnitInTemporaryConfig, InstallingAgainReplacesBothInPlace) {
    unit().install();
    unit().install();
    EXPECT_TRUE(unit().isEnabled());
    // QDir sorts by name, so the order of this list is fixed. A leftover from replacing the file
    // or the link would appear as a third name.
    EXPECT_EQ(entries(folder()),
              (QStringList{QStringLiteral("com.mavelin.orvo.agenda.launcher.service"),
                           QStringLiteral("graphical-session.target.wants")}));
}

TEST_F(SystemdUserUnitInTemporaryConfig, RemoveUndoesInstallAndMayRunTwice) {
    unit().install();
    unit().remove();
    EXPECT_FALSE(QFileInfo::exists(unit().filePath()));
    // isSymLink() looks at the link itself. exists() would follow it and report false for a link
    // left dangling after its unit file was removed.
    EXPECT_FALSE(QFileInfo(unit().wantsLinkPath()).isSymLink());
    EXPECT_FALSE(unit().isEnabled());
    EXPECT_NO_THROW(unit().remove());
}

TEST_F(SystemdUserUnitInTemporaryConfig, AUnitTheSessionDoesNotWantIsNotEnabled) {
    unit().install();
    // The unit file stays, so only the missing link can turn the answer to false. The path must
    // also be free for the next step, because QFile::link() does not overwrite.
    QFile::remove(unit().wantsLinkPath());
    EXPECT_FALSE(unit().isEnabled());
    // A link to some other file is not ours either.
    QFile::link(program, unit().wantsLinkPath());
    EXPECT_FALSE(unit().isEnabled());
}

} // namespace
