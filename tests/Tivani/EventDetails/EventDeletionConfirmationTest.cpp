/*
 * Drives the deletion question through its real message box. The test asks for a confirmation,
 * finds the visible box among the application's top-level widgets, clicks one button by its label
 * and compares what the callback received. A case holds whether the event repeats, the button to
 * click and the expected scope, where nullopt means the user cancelled. Widgets need a running
 * QApplication, so one must exist before these tests start.
 */
#include "Tivani/EventDetails/EventDeletionConfirmation.h"

#include "Tivani/Strings/Strings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using orvo::app::EventDeletionConfirmation;
using orvo::core::EventDeletionScope;
namespace Strings = orvo::app::Strings;

namespace {

// Returns the first visible box, so a box left open by an earlier test could be picked up instead.
QMessageBox* openBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// The label must match exactly. Null means that no button has it, or that the one found is not a
// QPushButton.
QPushButton* buttonTitled(QMessageBox& box, const QString& title) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == title)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

struct Case {
    const char* name;
    bool recurring;
    QString button; // the one clicked
    std::optional<EventDeletionScope> answer;
};

class EventDeletionConfirmationTest : public ::testing::TestWithParam<Case> {};

TEST_P(EventDeletionConfirmationTest, AnswersTheButtonChosenWithCancelAsDefault) {
    const Case& c = GetParam();
    std::vector<std::optional<EventDeletionScope>> answers;
    EventDeletionConfirmation confirmation;
    confirmation.confirmDeletion(c.recurring, [&answers](auto scope) { answers.push_back(scope); });
    // The box is looked up after confirmDeletion has returned, so the question must not block: the
    // click comes from this same thread.
    QMessageBox* box = openBox();
    ASSERT_NE(box, nullptr);
    // A stray Return must not delete anything.
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), Strings::Event::Delete::cancel());
    EXPECT_EQ(box->escapeButton()->text(), Strings::Event::Delete::cancel());
    EXPECT_EQ(box->buttons().size(), c.recurring ? 3 : 2);
    QPushButton* button = buttonTitled(*box, c.button);
    ASSERT_NE(button, nullptr);
    button->click();
    // Runs pending events, so that an answer delivered through the event loop has arrived before
    // the comparison.
    QApplication::processEvents();
    // Comparing the whole list also catches an answer given twice. Cancelling must still call
    // back, with a single nullopt.
    EXPECT_EQ(answers, std::vector{c.answer});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventDeletionConfirmationTest,
    ::testing::Values(Case{"RepeatingFuture", true, Strings::Event::Delete::futureEvents(),
                           EventDeletionScope::futureEvents},
                      Case{"RepeatingThis", true, Strings::Event::Delete::thisEvent(),
                           EventDeletionScope::thisEvent},
                      Case{"SingleDelete", false, Strings::Event::Action::delete_(),
                           EventDeletionScope::thisEvent},
                      Case{"SingleCancel", false, Strings::Event::Delete::cancel(), std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
