#include "Tivani/CalendarService/AccessAlertPresenter.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using orvo::app::AccessAlertAnswer;
using orvo::app::AccessAlertPresenter;
using orvo::app::PrivacyEntity;
using orvo::test::ScopedEnvironment;

namespace {

// Answers the alert once it is open: ticks the box when asked, then clicks the button.
void answerWhenShown(const QString& button, bool tick, QString* shownText) {
    QTimer::singleShot(0, [=] {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(alert, nullptr);
        *shownText = alert->text();
        EXPECT_EQ(alert->icon(), QMessageBox::Critical);
        alert->checkBox()->setChecked(tick);
        for (QAbstractButton* candidate : alert->buttons()) {
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << button.toStdString();
        alert->reject();
    });
}

TEST(AccessAlertPresenter, AnswersTheButtonChosenAndTheSuppressionBox) {
    ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    struct Case {
        const char* what;
        PrivacyEntity entity;
        QString button;
        bool tick;
        QString text;
        AccessAlertAnswer expected;
    } cases[] = {
        {"open the settings",
         PrivacyEntity::calendars,
         "Open Settings",
         false,
         "Calendar pending 'Full access' authorization",
         {true, false}},
        {"cancel and never again",
         PrivacyEntity::reminders,
         "Cancel",
         true,
         "Reminders pending authorization",
         {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int closings = 0;
        AccessAlertPresenter presenter([&] { ++closings; });
        QString shownText;
        answerWhenShown(c.button, c.tick, &shownText);
        EXPECT_EQ(presenter.present(c.entity), c.expected);
        EXPECT_EQ(shownText, c.text);
        presenter.closePopovers();
        EXPECT_EQ(closings, 1);
    }
}

} // namespace
