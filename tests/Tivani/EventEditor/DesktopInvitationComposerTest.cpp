/*
 * Checks how an invitation is handed to a mail program, with fakes in place of the composer, the
 * file manager, the workspace and the prompts. Calling compose writes the calendar text to a file
 * and offers a draft with that file to the composer; if the offer is declined, a mailto link is
 * opened through the workspace, and if the file cannot be written neither happens. A call to
 * reportNotSent comes after compose, because it shows the file that compose left and tells the
 * prompts whether there is one to attach. The tests then read what the fakes recorded.
 */
#include "Tivani/EventEditor/DesktopInvitationComposer.h"

#include "Tivani/EventEditor/InvitationPrompts.h"
#include "platform/filemanager/FileManagerRevealing.h"
#include "platform/mail/EmailComposing.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/support/AsyncTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace orvo::app {
namespace {

class FakeEmailComposer : public platform::EmailComposing {
public:
    // The answer given to each draft. False plays a desktop where no composer accepts the mail,
    // which is what sends compose to the mailto link.
    bool takes = true;
    std::vector<platform::EmailDraft> drafts;
    // What the attachment held while the composer had it.
    std::vector<QByteArray> attachments;

    QCoro::Task<bool> composeEmail(platform::EmailDraft draft) override {
        // The file is read during the call, so the test sees what a mail program would have found
        // at that moment. This has to come before the draft is moved into the list, since the path
        // is taken from it. An unreadable file records an empty array, which keeps both lists in
        // step.
        QFile file(draft.attachmentPath);
        attachments.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        drafts.push_back(std::move(draft));
        co_return takes;
    }
};

class FakeFileManager : public platform::FileManagerRevealing {
public:
    std::vector<QString> shown;
    void showItem(const QString& path) override { shown.push_back(path); }
};

class FakePrompts : public InvitationPrompts {
public:
    std::optional<QString> answer;
    struct NotSent {
        QString notice;
        bool attachFile;
    };
    std::vector<NotSent> notSent;

    QCoro::Task<std::optional<QString>> askOrganizerEmail() override { co_return answer; }
    void showNotSent(const QString& notice, bool attachFile) override {
        notSent.push_back({notice, attachFile});
    }
};

class DesktopInvitationComposerTest : public ::testing::Test {
protected:
    // The services share the fixture's fakes, so a test can still change an answer or read a
    // record after the composer has been made.
    DesktopInvitationComposer make(const QString& folder) {
        DesktopInvitationComposer::Services services;
        services.email = email_;
        services.fileManager = fileManager_;
        services.workspace = workspace_;
        services.prompts = prompts_;
        services.folder = InviteFileFolder(folder);
        // A fixed clock: every invitation in a test is written at the same instant.
        services.now = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC); };
        return DesktopInvitationComposer(std::move(services));
    }

    // Builds an equal mail on each call, so a test can compare a draft with a fresh one after the
    // first was handed over. The CRLF line ends matter to the byte comparison, which would expose
    // any newline translation while writing.
    static InviteMail mail() {
        return {{QStringLiteral("ana@example.com")},
                QStringLiteral("Convite: Almoço"),
                QStringLiteral("Até amanhã"),
                QStringLiteral("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n")};
    }

    std::shared_ptr<FakeEmailComposer> email_ = std::make_shared<FakeEmailComposer>();
    std::shared_ptr<FakeFileManager> fileManager_ = std::make_shared<FakeFileManager>();
    std::shared_ptr<test::FakeWorkspace> workspace_ = std::make_shared<test::FakeWorkspace>();
    std::shared_ptr<FakePrompts> prompts_ = std::make_shared<FakePrompts>();
    // Removes itself and its contents with the fixture, so files from one test are not there for
    // the next.
    QTemporaryDir root_;
};

TEST_F(DesktopInvitationComposerTest, TheComposerGetsTheMailWithTheFileAndNothingElseOpens) {
    DesktopInvitationComposer composer = make(root_.filePath(QStringLiteral("invites")));
    EXPECT_EQ(test::waitForOutcome(composer.compose(mail())).value, true);
    ASSERT_EQ(email_->drafts.size(), 1u);
    const platform::EmailDraft& draft = email_->drafts.front();
    EXPECT_EQ(draft.addresses, mail().recipients);
    EXPECT_EQ(draft.subject, mail().subject);
    EXPECT_EQ(draft.body, mail().body);
    EXPECT_EQ(QFileInfo(draft.attachmentPath).fileName(), QStringLiteral("invite.ics"));
    EXPECT_EQ(email_->attachments.front(), mail().ics.toUtf8());
    EXPECT_TRUE(workspace_->opened.empty());
}

TEST_F(DesktopInvitationComposerTest, WithoutAComposerTheMailOpensAsALinkAndTheFileIsShown) {
    email_->takes = false;
    DesktopInvitationComposer composer = make(root_.filePath(QStringLiteral("invites")));
    EXPECT_EQ(test::waitForOutcome(composer.compose(mail())).value, false);
    ASSERT_EQ(workspace_->opened.size(), 1u);
    EXPECT_EQ(workspace_->opened.front().scheme(), QStringLiteral("mailto"));
    // In a mailto link the recipient is the path, not the host.
    EXPECT_EQ(workspace_->opened.front().path(), QStringLiteral("ana@example.com"));

    // The notice reaches the prompts unchanged, and the file they are told to attach is the one
    // just shown in the file manager.
    composer.reportNotSent(QStringLiteral("nenhum programa de e-mail"), mail());
    ASSERT_TRUE(composer.lastFile().has_value());
    EXPECT_EQ(fileManager_->shown, std::vector<QString>{*composer.lastFile()});
    ASSERT_EQ(prompts_->notSent.size(), 1u);
    EXPECT_EQ(prompts_->notSent.front().notice, QStringLiteral("nenhum programa de e-mail"));
    EXPECT_TRUE(prompts_->notSent.front().attachFile);
}

TEST_F(DesktopInvitationComposerTest, AFileThatCannotBeWrittenReachesNoMailProgram) {
    // A plain file stands where a folder is needed, so blocker/invites cannot be created. Unlike a
    // folder without write permission, this also fails for a user who may write anywhere.
    QFile blocker(root_.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DesktopInvitationComposer composer = make(blocker.fileName() + QStringLiteral("/invites"));
    EXPECT_EQ(test::waitForOutcome(composer.compose(mail())).value, false);
    EXPECT_TRUE(email_->drafts.empty());
    EXPECT_TRUE(workspace_->opened.empty());

    // With no file left by compose, the report still reaches the user, but nothing is shown and
    // attachFile is false.
    composer.reportNotSent(QString(), mail());
    EXPECT_TRUE(fileManager_->shown.empty()) << "there is no file to show";
    ASSERT_EQ(prompts_->notSent.size(), 1u);
    EXPECT_FALSE(prompts_->notSent.front().attachFile);
}

// The clock stands still, so time cannot tell the two files apart and their paths must differ for
// another reason. The first file is read only after the second compose, when an overwrite would
// already have happened.
TEST_F(DesktopInvitationComposerTest, TwoInvitationsInARowKeepTwoFiles) {
    DesktopInvitationComposer composer = make(root_.filePath(QStringLiteral("invites")));
    InviteMail second = mail();
    second.ics = QStringLiteral("BEGIN:VCALENDAR\r\nX:2\r\nEND:VCALENDAR\r\n");
    test::waitForOutcome(composer.compose(mail()));
    test::waitForOutcome(composer.compose(second));
    ASSERT_EQ(email_->drafts.size(), 2u);
    EXPECT_NE(email_->drafts[0].attachmentPath, email_->drafts[1].attachmentPath);
    QFile first(email_->drafts[0].attachmentPath);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), mail().ics.toUtf8()) << "the second did not replace the first";
    // Only the newest file is remembered, so a later report shows the second invitation.
    EXPECT_EQ(composer.lastFile(), email_->drafts[1].attachmentPath);
}

TEST_F(DesktopInvitationComposerTest, TheOrganizerQuestionIsThePrompts) {
    prompts_->answer = QStringLiteral(" eu@exemplo.com ");
    DesktopInvitationComposer composer = make(root_.path());
    // The spaces around the address survive: the composer passes the answer on without trimming
    // it.
    EXPECT_EQ(test::waitForOutcome(composer.askOrganizerEmail()).value,
              std::optional<QString>(QStringLiteral(" eu@exemplo.com ")));
}

} // namespace
} // namespace orvo::app
