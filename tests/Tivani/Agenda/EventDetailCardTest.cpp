/*
 * Checks the event card at three levels. EventDetailCardContent::of turns an event into plain
 * values, so what is shown or hidden can be tested without widgets. A real card is then clicked,
 * with its requests to the window, the clipboard and the workspace kept by recorders. Finally a
 * presenter opens the card in a popover to test what survives its closing. Buttons and labels are
 * found by object name, so renaming one in the card breaks these tests.
 */
#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaCardPresenter.h"
#include "Tivani/Agenda/EventDetailCard.h"
#include "Tivani/ClipboardProvider.h"
#include "Tivani/Popover/Popover.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using orvo::app::EventDetailCard;
using orvo::app::EventDetailCardContent;
using orvo::core::EventDeletionScope;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::Participant;

namespace {

// Records what the card asks of the window.
struct RecordingActions final : orvo::app::AgendaEventActions {
    const orvo::platform::Calendar& calendar() const override { return calendar_; }
    // Statuses and scopes are logged as the enum's integer, so expected strings such as "remove 0"
    // depend on the order of the enumerators.
    void respond(const EventModel&, EventStatus status) override { calls << QStringLiteral("respond %1").arg(int(status)); }
    void remove(const EventModel&, EventDeletionScope scope) override { calls << QStringLiteral("remove %1").arg(int(scope)); }
    void openEditor(const EventModel&) override { calls << QStringLiteral("edit"); }
    void openDuplicate(const EventModel&) override { calls << QStringLiteral("duplicate"); }
    QStringList calls;

private:
    // Kept as a member because calendar() hands out a reference to it.
    orvo::platform::Calendar calendar_ = orvo::test::agendaCalendar();
};

struct RecordingClipboard final : orvo::app::ClipboardProviding {
    void setText(const QString& text) override { copied << text; }
    QStringList copied;
};

Participant person(const char* name, bool organizer = false, bool me = false) {
    Participant p;
    p.name = QString::fromUtf8(name);
    p.isOrganizer = organizer;
    p.isCurrentUser = me;
    return p;
}

// An hour-long meeting that Ana organises and the user is merely invited to. Tests that need the
// organiser's side replace the participants.
EventModel meeting() {
    const auto calendar = orvo::test::agendaCalendar();
    auto owner = orvo::test::agendaCalendarModel("work", "Work", "iCloud");
    EventModel event = orvo::test::agendaEvent("m", "Review", orvo::test::wallTime(calendar, 2026, 3, 11, 10),
                                               orvo::test::wallTime(calendar, 2026, 3, 11, 11), owner);
    event.participants = {person("Ana", true), person("Me", false, true)};
    return event;
}

} // namespace

TEST(EventDetailCard, ShowsOnlyThePartsTheEventHas) {
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}};
    EventModel event = meeting();
    // The location is nothing but a link, so it feeds the join button and leaves the place line
    // empty.
    event.location = QStringLiteral("https://zoom.us/j/1");
    auto content = EventDetailCardContent::of(event);
    EXPECT_EQ(content.calendarLine, QStringLiteral("Work \u00B7 iCloud"));
    EXPECT_TRUE(content.place.isEmpty());
    EXPECT_EQ(content.joinTitle, QStringLiteral("Join meeting"));
    EXPECT_TRUE(content.showsAnswers);
    EXPECT_TRUE(content.showsActions);
    EXPECT_FALSE(content.showsEdit);  // organised by someone else

    // This text begins like a link but is none, so it stays as the place, and the join link comes
    // from the event's url instead.
    event.location = QStringLiteral("Https room");
    event.url = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc"));
    content = EventDetailCardContent::of(event);
    EXPECT_EQ(content.place, QStringLiteral("Https room"));
    EXPECT_EQ(content.joinTitle, QStringLiteral("Join Teams"));

    event.participants.clear();
    // Ten people are listed at most, and the rest are counted: 12 - 10 = 2.
    for (int i = 0; i < 12; ++i)
        event.participants.push_back(person("P"));
    content = EventDetailCardContent::of(event);
    EXPECT_EQ(content.participants.size(), 10U);
    EXPECT_EQ(content.moreParticipants, QStringLiteral("and 2 more"));

    // A calendar that cannot be changed takes the actions away, but the people stay readable.
    event.calendar.allowsContentModifications = false;
    content = EventDetailCardContent::of(event);
    EXPECT_FALSE(content.showsAnswers);
    EXPECT_FALSE(content.showsActions);
    EXPECT_TRUE(content.showsParticipants);
}

TEST(EventDetailCard, NotesLoseTheLinkAndTheMeetingBlock) {
    const QUrl link(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    struct Case {
        const char* notes;
        const char* shown;
    };
    // Notes that hold only the link end up empty, as do blank ones. In the second case the line of
    // underscores opens the meeting block, so it and all below it go while the text above stays.
    // Notes without the link are kept.
    const Case cases[] = {
        {"  https://meet.google.com/abc-defg-hij \n", ""},
        {"Agenda first\n________________________\nJoin: https://meet.google.com/abc-defg-hij", "Agenda first"},
        {"Bring slides", "Bring slides"},
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventDetailCardContent::cleanNotes(QString::fromUtf8(c.notes), link), QString::fromUtf8(c.shown));
    // Absent notes give an empty text, just as blank ones do.
    EXPECT_TRUE(EventDetailCardContent::cleanNotes(std::nullopt, link).isEmpty());
}

TEST(EventDetailCard, DeletingOffersTheSeriesAndWarnsOnlyForMicrosoftMeetingsTheUserOrganises) {
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}};
    EventModel event = meeting();
    // Now the user organises the meeting: there is no invitation to answer, and editing becomes
    // possible.
    event.participants = {person("Me", true, true), person("Ana")};
    auto content = EventDetailCardContent::of(event);
    EXPECT_FALSE(content.showsAnswers);
    EXPECT_TRUE(content.showsEdit);
    EXPECT_EQ(content.deleteTitle, QStringLiteral("Delete \"Review\"?"));
    ASSERT_EQ(content.deleteChoices.size(), 1U);
    EXPECT_TRUE(content.deleteMessage.isEmpty());  // a local calendar sends no cancellation

    // Two changes act together: the "ms:" id makes this a Microsoft calendar, which brings the
    // cancellation notice, and the recurrence rule adds a second choice. Each choice pairs a
    // button text with the scope to delete.
    event.calendar.id = QStringLiteral("ms:AAMk");
    event.hasRecurrenceRules = true;
    content = EventDetailCardContent::of(event);
    EXPECT_EQ(content.deleteMessage, QStringLiteral("Invitees will receive a cancellation."));
    ASSERT_EQ(content.deleteChoices.size(), 2U);
    EXPECT_EQ(content.deleteChoices[0].first, QStringLiteral("This event only"));
    EXPECT_EQ(content.deleteChoices[1].second, EventDeletionScope::futureEvents);
}

TEST(EventDetailCard, ActionsGoThroughTheWindowAndCloseTheCardExceptCopying) {
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}};
    // These are handed to the card by reference or pointer, so they are declared before it and
    // outlive it.
    RecordingActions actions;
    RecordingClipboard clipboard;
    auto workspace = std::make_shared<orvo::test::FakeWorkspace>();
    EventModel event = meeting();
    // The user has to be the organiser, or the card would have no edit button to find.
    event.participants = {person("Me", true, true)};
    event.url = QUrl(QStringLiteral("https://zoom.us/j/1"));
    // The callback only counts and closes nothing, so the same card can take one click after
    // another. The total rises with joining, editing and deleting, which makes 3 at the end.
    int closed = 0;
    EventDetailCard card(event, actions, [&closed] { ++closed; }, {workspace, &clipboard});

    card.findChild<QPushButton*>(QStringLiteral("copyLink"))->click();
    EXPECT_EQ(clipboard.copied, QStringList{QStringLiteral("https://zoom.us/j/1")});
    EXPECT_EQ(closed, 0);

    card.findChild<QPushButton*>(QStringLiteral("join"))->click();
    // Joining goes to the workspace and not through the window's actions, which is why the first
    // recorded call below is the edit.
    EXPECT_EQ(workspace->opened.size(), 1U);
    EXPECT_EQ(closed, 1);

    auto* edit = card.findChild<QPushButton*>(QStringLiteral("edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    edit->click();
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("edit")});
    EXPECT_EQ(closed, 2);

    // The question is returned while still open, so the test can answer it without a nested event
    // loop. Nothing has been deleted at this point.
    QMessageBox* dialog = card.confirmDelete();
    ASSERT_EQ(dialog->buttons().size(), 2);
    QAbstractButton* remove = nullptr;
    // The button is picked by its text, so its position in the dialog does not matter.
    for (QAbstractButton* button : dialog->buttons()) {
        if (button->text() == QStringLiteral("Delete"))
            remove = button;
    }
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_EQ(actions.calls.last(), QStringLiteral("remove 0"));
    EXPECT_EQ(closed, 3);
}

TEST(EventDetailCard, AnAnswerIsSentAndClosesTheCard) {
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}};
    RecordingActions actions;
    int closed = 0;
    // The event is a temporary that is gone after this line, so the later click can rely only on
    // what the card has kept. The empty services show that answering needs none of them.
    EventDetailCard card(meeting(), actions, [&closed] { ++closed; }, {});
    const auto answers = card.findChildren<QPushButton*>(QStringLiteral("answer"));
    ASSERT_EQ(answers.size(), 3);
    // The three buttons share one object name and are told apart by order; the third declines.
    answers[2]->click();
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("respond %1").arg(int(EventStatus::declined))});
    EXPECT_EQ(closed, 1);
}

TEST(EventDetailCard, PlacesTheShareButtonAvatarsAndPhotoPermissionItIsGiven) {
    struct Case {
        const char* name;
        const char* calendarId;
        bool withEmail;
        bool permissionShown;
        std::optional<bool> remotePhoto;
    };
    // The photo permission is asked for only when some participant has an address. The remote flag
    // reaches the avatars as true for the Microsoft calendar and stays unset for a local one, with
    // or without an address.
    const Case cases[] = {
        {"local, no addresses", "work", false, false, std::nullopt},
        {"local with an address", "work", true, true, std::nullopt},
        {"Microsoft", "ms:AAMk", true, true, true},
    };
    for (const Case& c : cases) {
        RecordingActions actions;
        EventModel event = meeting();
        event.calendar.id = QString::fromUtf8(c.calendarId);
        // One address among the two participants is enough to bring up the permission button.
        if (c.withEmail)
            event.participants[0].email = QStringLiteral("ana@example.org");
        EXPECT_EQ(EventDetailCardContent::of(event).showsPhotosPermission, c.permissionShown) << c.name;

        std::vector<std::pair<QString, std::optional<bool>>> avatars;
        EventDetailCard::Services services;
        // The factories return new widgets without a parent. Finding them later with findChild
        // shows that the card has adopted them, and so owns them.
        services.people.shareButton = [](const EventModel& shared) {
            auto* button = new QPushButton(shared.title);
            button->setObjectName(QStringLiteral("share"));
            return button;
        };
        services.people.avatar = [&avatars](const Participant& p, int size, std::optional<bool> remote) {
            EXPECT_EQ(size, 18);
            avatars.emplace_back(p.name, remote);
            return new QWidget;
        };
        services.people.photosPermissionButton = [] {
            auto* button = new QPushButton;
            button->setObjectName(QStringLiteral("photos"));
            return button;
        };
        EventDetailCard card(event, actions, [] {}, services);
        auto* share = card.findChild<QPushButton*>(QStringLiteral("share"));
        ASSERT_NE(share, nullptr) << c.name;
        // The factory used the title of the event it was passed, so this text proves that it got
        // the card's own event.
        EXPECT_EQ(share->text(), QStringLiteral("Review"));
        EXPECT_EQ(card.findChild<QPushButton*>(QStringLiteral("photos")) != nullptr, c.permissionShown) << c.name;
        // One avatar for each person in the event's order. The flag is the same for both, although
        // only Ana can have an address.
        const std::vector<std::pair<QString, std::optional<bool>>> expected{{QStringLiteral("Ana"), c.remotePhoto},
                                                                            {QStringLiteral("Me"), c.remotePhoto}};
        EXPECT_EQ(avatars, expected) << c.name;
    }
}

TEST(EventDetailCard, AnswersAreMarkedWithTheKitsSymbols) {
    EventModel event = meeting();
    // Four people cover the accepted, maybe, declined and pending answers.
    event.participants = {person("A"), person("B"), person("C"), person("D")};
    event.participants[0].status = EventStatus::accepted;
    event.participants[1].status = EventStatus::maybe;
    event.participants[2].status = EventStatus::declined;
    event.participants[3].status = EventStatus::pending;
    RecordingActions actions;
    EventDetailCard card(event, actions, [] {}, {});
    for (const char* symbol : {"checkmark.circle.fill", "questionmark.circle.fill", "xmark.circle.fill", "circle",
                               "clock"}) {
        // Labels are named after their symbol. One whose picture could not be drawn would still be
        // found, so the pixmap is checked as well.
        auto* mark = card.findChild<QLabel*>(QString::fromLatin1(symbol));
        ASSERT_NE(mark, nullptr) << symbol;
        EXPECT_FALSE(mark->pixmap().isNull()) << symbol;
    }
}

TEST(EventDetailCard, TheDeletionQuestionOutlivesTheCardAndItsPopover) {
    struct Case {
        const char* what;
        bool repeats;
        QString button;
        QString call;
    };
    // Both cases end in the same scope, 0. A series differs in the button's text, since there the
    // user has to choose how much to delete.
    const Case cases[] = {
        {"a single event", false, QStringLiteral("Delete"), QStringLiteral("remove 0")},
        {"only this occurrence of a series", true, QStringLiteral("This event only"),
         QStringLiteral("remove 0")},
    };
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingActions actions;
        EventModel event = meeting();
        event.hasRecurrenceRules = c.repeats;
        orvo::app::AgendaCardPresenter presenter(EventDetailCard::factory({}), actions);
        presenter.open(event, event.start, QRectF(200, 200, 40, 20));
        ASSERT_EQ(orvo::app::Popover::openPopovers().size(), 1U);
        // A guarded pointer, because the card is meant to be destroyed while the test still looks
        // at it; it turns null when that happens.
        QPointer<QWidget> card = orvo::app::Popover::openPopovers().front()->content();
        ASSERT_NE(card, nullptr);
        card->findChild<QPushButton*>(QStringLiteral("delete"))->click();
        QPointer<QMessageBox> question;
        // The question has no parent to search from, so it is looked for among the application's
        // top-level windows. This works only because the click on delete returned without waiting
        // for an answer.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                question = box;
        }
        ASSERT_NE(question, nullptr) << "the deletion is asked about";
        // With the card as its parent, the question would be destroyed along with it.
        EXPECT_EQ(question->parentWidget(), nullptr) << "the popover's card does not hold it";

        // The popover closes as it loses the focus to the question, and the card goes when
        // another opens or its event leaves the view.
        orvo::app::Popover::closeAll();
        presenter.close();
        QApplication::processEvents();
        // processEvents alone does not carry out deleteLater() here, so the deferred deletions are
        // delivered explicitly before the card is expected to be gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(card.isNull());
        ASSERT_FALSE(question.isNull()) << "the question stays until it is answered";
        ASSERT_TRUE(question->isVisible());
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : question->buttons()) {
            if (button->text() == c.button)
                chosen = button;
        }
        ASSERT_NE(chosen, nullptr);
        chosen->click();
        // The card no longer exists at this point, so the question must carry the event and the
        // way to the window by itself.
        EXPECT_EQ(actions.calls, QStringList{c.call}) << "the window deletes what was confirmed";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(question.isNull()) << "the question goes once answered";
    }
}
