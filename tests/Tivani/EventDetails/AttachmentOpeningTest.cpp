/*
 * Checks which attachments get opened and which are refused. The fixture builds a real folder tree
 * in a temporary directory, and each case asks a fresh AttachmentOpening to open one attachment.
 * An accepted local file should reach the callback that fills openedFiles, while an accepted web
 * address should reach the LinkWorkspace, so the tests compare the returned bool with what was
 * recorded.
 */
#include "Tivani/EventDetails/AttachmentOpening.h"

#include "tests/Tivani/EventDetails/LinkWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::app::AttachmentOpening;
using orvo::core::Attachment;
using orvo::test::LinkWorkspace;

namespace {

struct AttachmentsFolder : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // mkpath also creates the missing parents, so store/attachments is there for the files
        // written straight into it.
        QDir(root.path()).mkpath(QStringLiteral("store/attachments/sub"));
        QDir(root.path()).mkpath(QStringLiteral("store/attachments-other"));
        write(QStringLiteral("store/attachments/sub/report.pdf"));
        write(QStringLiteral("store/attachments/run.sh"), true);
        write(QStringLiteral("store/attachments/app.desktop"));
        write(QStringLiteral("store/attachments-other/x.pdf"));
        write(QStringLiteral("outside.pdf"));
        // The link itself lies inside the folder and only its target is outside, so comparing the
        // link's own path would not be enough to refuse it.
        QFile::link(root.filePath(QStringLiteral("outside.pdf")),
                    folder() + QStringLiteral("/link.pdf"));
    }
    void write(const QString& relative, bool executable = false) {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    QString folder() const { return root.filePath(QStringLiteral("store/attachments")); }

    QTemporaryDir root;
    std::vector<QString> openedFiles;
    // The callback captures this, so the returned object must not outlive the fixture. It reports
    // success each time, so a false from open() cannot have come from the callback.
    AttachmentOpening opening() {
        return AttachmentOpening(folder(), [this](const QString& path) {
            openedFiles.push_back(path);
            return true;
        });
    }
};

TEST_F(AttachmentsFolder, OpensOnlyPlainFilesInsideTheStoresFolder) {
    struct Case {
        const char* name;
        QString path;
        bool opens;
    };
    // The refused paths mostly name files that exist, so a refusal is not just a missing file.
    // From store/attachments/sub, three steps up lead to the root, where outside.pdf was written.
    // The -other folder begins with the same characters as the allowed one, so a bare string
    // prefix test would let it through.
    const Case cases[] = {
        {"InsideInSubfolder", folder() + QStringLiteral("/sub/report.pdf"), true},
        {"DotDotOutOfTheFolder", folder() + QStringLiteral("/sub/../../../outside.pdf"), false},
        {"SiblingWithTheSamePrefix", folder() + QStringLiteral("-other/x.pdf"), false},
        {"LinkPointingOutside", folder() + QStringLiteral("/link.pdf"), false},
        {"Executable", folder() + QStringLiteral("/run.sh"), false},
        {"DesktopEntry", folder() + QStringLiteral("/app.desktop"), false},
        {"Missing", folder() + QStringLiteral("/none.pdf"), false},
        {"TheFolderItself", folder(), false},
    };
    for (const Case& c : cases) {
        // The list belongs to the fixture and lasts through the whole loop, so entries of an
        // earlier case would spoil the count below.
        openedFiles.clear();
        LinkWorkspace workspace;
        const Attachment attachment{std::nullopt, QUrl::fromLocalFile(c.path), QStringLiteral("f"),
                                    std::nullopt};
        EXPECT_EQ(opening().open(attachment, workspace), c.opens) << c.name;
        EXPECT_EQ(openedFiles.size(), c.opens ? 1u : 0u) << c.name;
        EXPECT_TRUE(workspace.opened.empty()) << c.name;
    }
}

TEST_F(AttachmentsFolder, RemoteAttachmentsOpenOnlyOverTheWeb) {
    struct Case {
        const char* url;
        bool opens;
    };
    for (const Case& c : {Case{"https://files.example.com/a.pdf", true},
                          Case{"HTTP://files.example.com/a.pdf", true},
                          Case{"file:///etc/passwd", false}, Case{"smb://server/share", false}}) {
        LinkWorkspace workspace;
        const Attachment attachment{QUrl(QString::fromLatin1(c.url)), std::nullopt,
                                    QStringLiteral("a"), std::nullopt};
        EXPECT_EQ(opening().open(attachment, workspace), c.opens) << c.url;
        EXPECT_EQ(workspace.opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

} // namespace
