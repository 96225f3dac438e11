#include "Tivani/CalendarService/AccessAlertPresenter.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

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
         "Orvo Calendar has no access to your calendars",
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

// The store's own question has just been answered "Don't Allow": that answer was the choice,
// and an alert at once would call it an error. A refusal given earlier still gets its guide.
TEST(AccessAlertPresenter, ARefusalJustGivenInTheStoresQuestionShowsNoAlert) {
    ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    AccessAlertPresenter presenter;
    presenter.noteRefusal(PrivacyEntity::calendars);

    bool shown = false;
    // Answers an alert that should not have come, so that the test ends either way.
    QTimer::singleShot(0, [&shown] {
        if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = true;
            alert->reject();
        }
    });
    EXPECT_EQ(presenter.present(PrivacyEntity::calendars), AccessAlertAnswer{});
    QApplication::processEvents();
    EXPECT_FALSE(shown) << "no alert for the choice just made";

    struct Case {
        const char* what;
        PrivacyEntity entity;
        QString text;
    } laterAlerts[] = {
        {"another kind", PrivacyEntity::reminders, "Reminders pending authorization"},
        {"the next request, about the refusal given before", PrivacyEntity::calendars,
         "Orvo Calendar has no access to your calendars"},
    };
    for (const Case& c : laterAlerts) {
        SCOPED_TRACE(c.what);
        QString shownText;
        answerWhenShown(QStringLiteral("Cancel"), false, &shownText);
        EXPECT_EQ(presenter.present(c.entity), AccessAlertAnswer{});
        EXPECT_EQ(shownText, c.text);
    }
}

// The store could not keep the answer just given: the user hears it, with the store's reason
// as plain text, rather than a guide that would call it a refusal.
TEST(AccessAlertPresenter, AnAnswerThatCouldNotBeKeptIsShownWithItsReason) {
    ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    AccessAlertPresenter presenter;
    QString shownText;
    std::optional<QMessageBox::Icon> icon;
    std::optional<Qt::TextFormat> format;
    QTimer::singleShot(0, [&] {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(alert, nullptr);
        shownText = alert->text();
        icon = alert->icon();
        format = alert->textFormat();
        alert->accept();
    });
    presenter.presentFailure(QStringLiteral("Could not access the file <b>x</b>"));
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("Your answer could not be saved")))
        << shownText.toStdString();
    EXPECT_TRUE(shownText.endsWith(QStringLiteral("Could not access the file <b>x</b>")));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(format, Qt::PlainText);
}

} // namespace
