// The Share button's file names, its menu and what each entry hands on, with the clipboard,
// the mail program and the file dialog faked.
#include "Tivani/People/ShareEventButton.h"

#include "Tivani/ClipboardProvider.h"
#include "Tivani/EventEditor/InvitationComposer.h"
#include "Tivani/EventEditor/InviteMail.h"
#include "Tivani/Popover/PopoverWindow.h"

#include "RoridoDizi/L10n.h"

#include "tests/Tivani/ShownWindows.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::app;

namespace orvo::test {
namespace {

// Keeps the texts in the order they were set, so a test can check both the content and the number
// of copies.
struct RecordingClipboard final : ClipboardProviding {
    void setText(const QString& text) override { copied << text; }
    QStringList copied;
};

// Stands in for the mail program without ever suspending, so a mail is recorded by the time
// email() returns to the test.
struct RecordingComposer final : InvitationComposer {
    QCoro::Task<std::optional<QString>> askOrganizerEmail() override { co_return std::nullopt; }
    QCoro::Task<bool> compose(InviteMail mail) override {
        // The mail is recorded whether or not it is taken, so a mail turned down still appears in
        // the list.
        mails.push_back(std::move(mail));
        co_return takes;
    }
    void reportNotSent(QString notice, InviteMail) override { notices << notice; }
    std::vector<InviteMail> mails;
    QStringList notices;
    // False plays a mail program that didn't take the mail, after which a notice is expected.
    bool takes = true;
};

// A one-hour event with a place. The title is left to the caller because the file name, the mail
// subject and the calendar summary are checked against it.
core::EventModel review(const QString& title) {
    core::EventModel event;
    event.id = QStringLiteral("e1");
    event.title = title;
    event.start = platform::Date::fromSecondsSince1970(1'773'223'200); // 2026-03-11 10:00 UTC
    event.end = platform::Date::fromSecondsSince1970(1'773'226'800);
    event.location = QStringLiteral("Room 4");
    return event;
}

// A null clipboard or composer leaves that service out. The clipboard is passed as a plain pointer
// and has to outlive the button. An empty savePath plays a file dialog the user cancelled.
ShareEventButton::Services fakeServices(RecordingClipboard* clipboard,
                                        std::shared_ptr<RecordingComposer> composer,
                                        QString savePath) {
    ShareEventButton::Services services;
    services.clipboard = clipboard;
    services.mail = std::move(composer);
    services.askSavePath = [savePath](QWidget*, QString) -> QCoro::Task<QString> {
        co_return savePath;
    };
    // The clock, the locale and the time zone are fixed, so the texts don't depend on the machine
    // that runs the tests.
    services.now = [] { return platform::Date::fromSecondsSince1970(1'773'000'000); };
    services.calendar = platform::Calendar(platform::Calendar::Identifier::gregorian,
                                           platform::Locale(QStringLiteral("en_US")),
                                           platform::TimeZone::utc());
    return services;
}

// Returns what follows the four characters of UID: on the first line that begins with them, or an
// empty string if there is none. Calendar files end their lines with CR and LF, hence the
// separator.
QString uidOf(const QString& ics) {
    for (const QString& line : ics.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("UID:")))
            return line.mid(4);
    return {};
}

TEST(ShareEventButton, FileNameFromTheTitle) {
    // Longer than the limit, so the name has to be cut. The row with the emoji tests the edge:
    // limit - 1 letters plus an emoji of two UTF-16 units come to limit + 1, and a plain cut would
    // keep half of the emoji. It has to go completely.
    const QString longTitle(150, u'x');
    struct Case {
        QString title;
        QString expected;
    };
    // Slashes become hyphens, so a title can't lead into another folder. Control characters and
    // the right-to-left override U+202E, which could disguise an extension, are dropped. A title
    // that is blank or just two dots falls back to evento. Accents and colons stay.
    const std::vector<Case> cases{
        {QStringLiteral("Q1/Q2 plan "), QStringLiteral("Q1-Q2 plan.ics")},
        {QStringLiteral(""), QStringLiteral("evento.ics")},
        {QStringLiteral(" \t "), QStringLiteral("evento.ics")},
        {QStringLiteral("Plan\nB\r\x1b[31m\t"), QStringLiteral("PlanB[31m.ics")},
        {QStringLiteral("a\u202Egpj.exe"), QStringLiteral("agpj.exe.ics")},
        {QStringLiteral(".."), QStringLiteral("evento.ics")},
        {QStringLiteral("../../.bashrc"), QStringLiteral("..-..-.bashrc.ics")},
        {longTitle, QString(ShareEventButton::maxTitleLength, u'x') + QStringLiteral(".ics")},
        {QString(ShareEventButton::maxTitleLength - 1, u'x') + QStringLiteral("\U0001F600"),
         QString(ShareEventButton::maxTitleLength - 1, u'x') + QStringLiteral(".ics")},
        {QStringLiteral("Café 1:1"), QStringLiteral("Café 1:1.ics")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareEventButton::fileName(c.title), c.expected) << c.title.toStdString();
}

TEST(ShareEventButton, MenuOffersOnlyWhatItCanDo) {
    RecordingClipboard clipboard;
    ShareEventButton all(review(QStringLiteral("Review")),
                         fakeServices(&clipboard, std::make_shared<RecordingComposer>(),
                                      QString()));
    ASSERT_NE(all.menu(), nullptr);
    QStringList entries;
    for (QAction* action : all.menu()->actions())
        entries << action->text();
    // The order counts too, since the copy test picks its entry by position.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Copy"), QStringLiteral("E-mail"),
                                    QStringLiteral("Save as…")}));
    EXPECT_EQ(all.text(), QStringLiteral("Share"));

    ShareEventButton::Services none;
    // With no service at all the button still has a menu, but an empty one.
    none.askSavePath = nullptr;
    ShareEventButton bare(review(QStringLiteral("Review")), none);
    EXPECT_TRUE(bare.menu()->actions().isEmpty());
}

TEST(ShareEventButton, CopyPutsTheSummaryOnTheClipboard) {
    RecordingClipboard clipboard;
    ShareEventButton button(review(QStringLiteral("Review")),
                            fakeServices(&clipboard, nullptr, QString()));
    // Copy is the first entry, and the fake clipboard has the text as soon as the trigger returns.
    button.menu()->actions().at(0)->trigger();
    ASSERT_EQ(clipboard.copied.size(), 1);
    EXPECT_TRUE(clipboard.copied[0].contains(QStringLiteral("Review")));
    EXPECT_TRUE(clipboard.copied[0].contains(QStringLiteral("Room 4")));
}

TEST(ShareEventButton, EmailAttachesTheFileWithANewUidEachTime) {
    auto composer = std::make_shared<RecordingComposer>();
    ShareEventButton button(review(QStringLiteral("Review")),
                            fakeServices(nullptr, composer, QString()));
    // Sent twice from one button, so that the UIDs of the two files can be compared. Calendar
    // programs treat events with the same UID as one, so a repeated UID could make the second file
    // change the first event.
    button.email();
    button.email();
    ASSERT_EQ(composer->mails.size(), 2u);
    const InviteMail& mail = composer->mails[0];
    // Sharing leaves the choice of recipients to the user, unlike a mail addressed to invitees.
    EXPECT_TRUE(mail.recipients.isEmpty());
    EXPECT_EQ(mail.subject, QStringLiteral("Review"));
    EXPECT_TRUE(mail.body.contains(QStringLiteral("Room 4")));
    EXPECT_TRUE(mail.ics.contains(QStringLiteral("SUMMARY:Review")));
    // Checked separately because a missing UID in one of the files would also count as different
    // from the other.
    EXPECT_FALSE(uidOf(mail.ics).isEmpty());
    EXPECT_NE(uidOf(mail.ics), uidOf(composer->mails[1].ics));
    EXPECT_TRUE(composer->notices.isEmpty());

    // The same button now meets a composer that turns the mail down, and exactly one notice has to
    // follow.
    composer->takes = false;
    button.email();
    EXPECT_EQ(composer->notices.size(), 1);
}

TEST(ShareEventButton, SaveAsWritesTheFileWhereChosen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("chosen.ics"));
    QString suggested;
    ShareEventButton::Services services = fakeServices(nullptr, nullptr, path);
    // Replaces the fake dialog with one that also notes the name it was offered. The chosen path
    // differs from that name, which shows that the file goes where the user said.
    services.askSavePath = [&suggested, path](QWidget*, QString name) -> QCoro::Task<QString> {
        suggested = name;
        co_return path;
    };
    ShareEventButton button(review(QStringLiteral("Q1/Q2 plan")), services);
    EXPECT_EQ(waitForOutcome(button.saveAs()).value, true);
    EXPECT_EQ(suggested, QStringLiteral("Q1-Q2 plan.ics"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the file name is cleaned: the slash becomes a hyphen there, while the summary inside
    // keeps the title as written.
    EXPECT_TRUE(file.readAll().contains("SUMMARY:Q1/Q2 plan"));

    // An empty path means the user cancelled, and saveAs() reports false.
    ShareEventButton cancelled(review(QStringLiteral("Review")),
                               fakeServices(nullptr, nullptr, QString()));
    EXPECT_EQ(waitForOutcome(cancelled.saveAs()).value, false);
    // The folder named missing doesn't exist, so the file can't be opened for writing. This must
    // end in false too and not in an exception.
    ShareEventButton unwritable(
        review(QStringLiteral("Review")),
        fakeServices(nullptr, nullptr, folder.filePath(QStringLiteral("missing/x.ics"))));
    EXPECT_EQ(waitForOutcome(unwritable.saveAs()).value, false);
}

// Qt destroys child widgets together with their parent, so a dialog belonging to a popover
// couldn't outlive it. The dialog is placed over an ordinary window, but gets no parent when the
// button sits in a popover's panel or a popup.
TEST(ShareEventButton, TheFileDialogIsNeverAChildOfAPopover) {
    struct Case {
        const char* shownIn;
        std::function<QWidget*()> makeWindow;
        bool overTheWindow;
    };
    const Case cases[] = {
        {"a window", [] { return new QWidget(); }, true},
        {"a popover's panel", [] { return new PopoverWindow(nullptr); }, false},
        {"a popup", [] { return new QWidget(nullptr, Qt::Popup); }, false},
    };
    for (const Case& c : cases) {
        // Owns the window and, through Qt's parent relation, the button created below with a plain
        // new.
        const std::unique_ptr<QWidget> window(c.makeWindow());
        QWidget* parent = window.get();
        bool asked = false;
        ShareEventButton::Services services = fakeServices(nullptr, nullptr, QString());
        services.askSavePath = [&](QWidget* over, QString) -> QCoro::Task<QString> {
            // The comparison sits inside the callback and would be skipped if no dialog were
            // requested. The flag makes that case fail.
            asked = true;
            EXPECT_EQ(over, c.overTheWindow ? parent : nullptr) << c.shownIn;
            co_return QString();
        };
        auto* button = new ShareEventButton(review(QStringLiteral("Review")), services, parent);
        waitForOutcome(button->saveAs());
        EXPECT_TRUE(asked) << c.shownIn;
    }
}

TEST(ShareEventButton, AMailNoMailProgramTookIsToldToTheUser) {
    // The desktop's own services on a private bus that offers no mail portal and no file
    // manager; the file goes into a folder of the test's.
    QTemporaryDir runtime;
    // Kept in a variable because the environment is given a pointer into these bytes.
    const QByteArray runtimePath = runtime.path().toUtf8();
    // Set before the desktop services are created, so that they already see the empty runtime
    // folder.
    const ScopedEnvironment environment({{"XDG_RUNTIME_DIR", runtimePath.constData()}});
    ShareEventButton button(review(QStringLiteral("Review")), ShareEventButton::desktopServices());
    button.email();
    // A QPointer becomes null when the message box is deleted, which the end of the test waits
    // for.
    QPointer<QMessageBox> alert;
    // email() returns before the failure is known, so the alert has to be awaited through the
    // event loop.
    ASSERT_TRUE(processEventsUntil([&alert] {
        alert = shownWindow<QMessageBox>();
        return !alert.isNull();
    })) << "the user learns that no mail was opened";
    // Looked up through the same translation call with both texts, so the check holds whichever of
    // the two languages is active.
    EXPECT_TRUE(alert->informativeText().contains(
        core::L10n::text(QStringLiteral("O evento não foi anexado a um e-mail."),
                         QStringLiteral("The event wasn't attached to a mail."))));
    // The alert names the file as well, so the user can find it and attach it by hand.
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("invite.ics")));
    alert->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(processEventsUntil([&alert] {
        // Processing events alone may leave deleteLater() requests pending when no event loop of
        // the right level is running, so they are delivered explicitly. Otherwise the pointer
        // might not become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return alert.isNull();
    }));
}

} // namespace
} // namespace orvo::test
