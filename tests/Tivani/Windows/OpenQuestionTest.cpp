#include "Tivani/Windows/OpenQuestion.h"

#include "Tivani/EventEditor/AwaitedDialog.h"
#include "platform/async/Cancelled.h"
#include "tests/support/AsyncTestSupport.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

using orvo::app::awaitDialogResult;
using orvo::app::cancelOnTermination;
using orvo::app::showOverOrAlone;
using orvo::app::wasCancelledByTermination;
using orvo::platform::SystemTermination;
using orvo::test::holds;
using orvo::test::processEventsUntil;
using orvo::test::settle;
using orvo::test::Settled;

namespace {

// How each kind of question the program asks is shown, and what its rejection would say.
struct Shape {
    const char* name;
    // Shows a question over `window` (or alone) and returns it, registered with `termination`.
    std::function<QDialog*(QWidget* window, SystemTermination& termination)> show;
};

QMessageBox* box(QWidget* parent) {
    auto* made = new QMessageBox(parent);
    made->setText(QStringLiteral("Question?"));
    made->addButton(QStringLiteral("Skip"), QMessageBox::RejectRole);
    made->addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
    return made;
}

const Shape shapes[] = {
    {"a sheet over its window",
     [](QWidget* window, SystemTermination& termination) -> QDialog* {
         QMessageBox* sheet = box(window);
         sheet->open();
         cancelOnTermination(sheet, termination);
         return sheet;
     }},
    {"an application-modal box on its own",
     [](QWidget*, SystemTermination& termination) -> QDialog* {
         QMessageBox* alone = box(nullptr);
         alone->setWindowModality(Qt::ApplicationModal);
         alone->show();
         cancelOnTermination(alone, termination);
         return alone;
     }},
    {"a box that deletes itself once closed",
     [](QWidget* window, SystemTermination& termination) -> QDialog* {
         QMessageBox* sheet = box(window);
         sheet->setAttribute(Qt::WA_DeleteOnClose);
         sheet->open();
         cancelOnTermination(sheet, termination);
         return sheet;
     }},
    {"an input dialog shown over or alone",
     [](QWidget* window, SystemTermination& termination) -> QDialog* {
         auto* input = new QInputDialog(window);
         input->setLabelText(QStringLiteral("Your email for replies"));
         cancelOnTermination(input, termination);
         showOverOrAlone(input);
         return input;
     }},
};

class OpenQuestion : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override { window.show(); }

    QWidget window;
    int loopsEnded = 0;
    SystemTermination termination{[this] { ++loopsEnded; }};
};

// A termination cancels the question rather than answering it: its handlers see the mark as
// it finishes, it finishes once, and the loop ends only after that.
TEST_P(OpenQuestion, ATerminationCancelsItUnansweredAndThenEndsTheLoop) {
    QPointer<QDialog> question = GetParam().show(&window, termination);
    ASSERT_TRUE(question && question->isVisible());
    int finishes = 0;
    bool markedWhenFinished = false;
    QObject::connect(question.data(), &QDialog::finished, [&, asked = question.data()] {
        ++finishes;
        markedWhenFinished = wasCancelledByTermination(asked);
    });

    termination.begin();
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(markedWhenFinished);
    EXPECT_EQ(loopsEnded, 0) << "the loop ended before the question's waiter could resume";
    ASSERT_TRUE(processEventsUntil([&] { return loopsEnded > 0; }));

    termination.begin();
    EXPECT_EQ(finishes, 1) << "a second request ended the question again";
    EXPECT_EQ(loopsEnded, 1);
    delete question.data();
}

// The waiter of an awaited question hears that nobody answered, never a Skip.
TEST_P(OpenQuestion, ItsWaiterHearsItWasCancelled) {
    QPointer<QDialog> question = GetParam().show(&window, termination);
    // Held by the test until it has ended: the waiter must never find it deleted.
    question->setAttribute(Qt::WA_DeleteOnClose, false);
    auto waiting = std::make_shared<std::optional<Settled<std::optional<int>>>>();
    [](QCoro::Task<Settled<std::optional<int>>> task,
       std::shared_ptr<std::optional<Settled<std::optional<int>>>> into) -> QCoro::Task<void> {
        *into = co_await std::move(task);
    }(settle(awaitDialogResult(question)), waiting);

    termination.begin();
    ASSERT_TRUE(processEventsUntil([&] { return waiting->has_value(); }));
    EXPECT_TRUE(holds<orvo::platform::Cancelled>((*waiting)->error));
    EXPECT_TRUE(question) << "the question went before its waiter read it";
    delete question.data();
}

// An answered question, kept for its waiter to read, is not ended a second time.
TEST_P(OpenQuestion, AnAnsweredQuestionIsLeftAsItWasAnswered) {
    QPointer<QDialog> question = GetParam().show(&window, termination);
    question->setAttribute(Qt::WA_DeleteOnClose, false);
    question->done(QDialog::Accepted);
    int finishes = 0;
    QObject::connect(question.data(), &QDialog::finished, [&] { ++finishes; });

    termination.begin();
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(question->result(), QDialog::Accepted);
    delete question.data();
}

INSTANTIATE_TEST_SUITE_P(Shapes, OpenQuestion, ::testing::ValuesIn(shapes),
                         [](const ::testing::TestParamInfo<Shape>& row) {
                             std::string name;
                             for (const char* c = row.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// A question run in a loop of its own returns from it, cancelled, and reads no answer.
TEST(OpenQuestionInItsOwnLoop, ReturnsFromItsLoopCancelled) {
    int loopsEnded = 0;
    SystemTermination termination([&] { ++loopsEnded; });
    QMessageBox nested;
    nested.setText(QStringLiteral("Question?"));
    nested.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancelOnTermination(&nested, termination);
    QTimer::singleShot(0, [&] { termination.begin(); });
    nested.exec();
    EXPECT_TRUE(wasCancelledByTermination(&nested));
    EXPECT_EQ(nested.clickedButton(), nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return loopsEnded > 0; }));
}

// A question deleted before the termination is not touched by it.
TEST(OpenQuestionGone, ADeletedQuestionIsLeftAlone) {
    int loopsEnded = 0;
    SystemTermination termination([&] { ++loopsEnded; });
    auto* question = box(nullptr);
    question->show();
    cancelOnTermination(question, termination);
    delete question;
    termination.begin();
    EXPECT_TRUE(processEventsUntil([&] { return loopsEnded > 0; }));
}

} // namespace
