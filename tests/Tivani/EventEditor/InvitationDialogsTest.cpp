// The invitation's dialogs, shown for real offscreen and answered through the event loop.
#include "Tivani/EventEditor/InvitationDialogs.h"

#include "tests/Tivani/ShownWindows.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace orvo::app {
namespace {

// Keeps the answer once the question has ended; the test waits for it without a nested loop.
struct Asking {
    // Stays false until the answer has been stored, so it tells "not yet answered" apart from an
    // answer of nothing.
    bool ended = false;
    std::optional<QString> answer;
};

// The shared pointer is taken by value, so the suspended coroutine keeps the record alive on its
// own account. `dialogs` is only borrowed and must outlive the question.
QCoro::Task<void> ask(InvitationDialogs& dialogs, std::shared_ptr<Asking> asking) {
    QCoro::Task<std::optional<QString>> question = dialogs.askOrganizerEmail();
    // Stored before `ended` is set: whoever sees `ended` true may read the answer.
    asking->answer = co_await std::move(question);
    asking->ended = true;
}

TEST(InvitationDialogs, TheOrganizerQuestionGivesWhatWasTypedOrNothing) {
    struct Case {
        const char* name;
        QDialogButtonBox::StandardButton button;
        // The space at the end is deliberate: the typed text must come back untrimmed.
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"continued", QDialogButtonBox::Ok, QStringLiteral("me@example.com ")},
        {"skipped", QDialogButtonBox::Cancel, std::nullopt},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.show();
        InvitationDialogs dialogs(&window);
        // Arranged before the question is asked, so that the answer is in place when the dialog
        // appears.
        test::answerWhenShown<QInputDialog>([&c](QInputDialog& question) {
            question.findChild<QLineEdit*>()->setText(QStringLiteral("me@example.com "));
            question.findChild<QDialogButtonBox*>()->button(c.button)->click();
            return true;
        });
        auto asking = std::make_shared<Asking>();
        // Dropping the task does not cancel it: a QCoro task starts at once and runs on detached,
        // reporting through `asking`.
        static_cast<void>(ask(dialogs, asking));
        ASSERT_TRUE(test::processEventsUntil([&asking] { return asking->ended; })) << c.name;
        EXPECT_EQ(asking->answer, c.expected) << c.name;
        // Qt holds deferred deletions back from ordinary event processing at this level, so they
        // are flushed by hand before looking for a leftover dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.findChildren<QInputDialog*>().isEmpty())
            << c.name << ": deleted once read";
    }
}

TEST(InvitationDialogs, AQuestionWhoseWindowGoesCountsAsSkipped) {
    auto window = std::make_unique<QWidget>();
    window->show();
    InvitationDialogs dialogs(window.get());
    auto asking = std::make_shared<Asking>();
    // A marker that is not empty: only a real write by the coroutine can turn it into the nullopt
    // expected below.
    asking->answer = QStringLiteral("not asked yet");
    static_cast<void>(ask(dialogs, asking));
    ASSERT_TRUE(
        test::processEventsUntil([] { return test::shownWindow<QInputDialog>() != nullptr; }));
    // Destroys the window with its question still open; the suspended coroutine has to resume all
    // the same.
    window.reset();
    EXPECT_TRUE(test::processEventsUntil([&asking] { return asking->ended; }))
        << "the waiter goes on";
    EXPECT_EQ(asking->answer, std::nullopt);
}

TEST(InvitationDialogs, TheNotSentAlertOutlivesTheWindowItWasShownFor) {
    auto window = std::make_unique<QWidget>();
    window->show();
    InvitationDialogs dialogs(window.get());
    dialogs.showNotSent(QStringLiteral("no mail program"), true);
    window.reset();
    // A QPointer turns null when the alert is destroyed, which is what the last wait looks for.
    QPointer<QMessageBox> alert = test::shownWindow<QMessageBox>();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->informativeText().startsWith(QStringLiteral("no mail program")));
    alert->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(test::processEventsUntil([&alert] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return alert.isNull();
    })) << "dismissed, it goes";
}

} // namespace
} // namespace orvo::app
