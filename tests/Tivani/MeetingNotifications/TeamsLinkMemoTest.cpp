/*
 * Checks that TeamsLinkMemo answers like a plain teamsLink search while it remembers results
 * between passes. A pass here is one link call closed by endPass, and the events differ only in
 * notes or url, so an answer kept from an earlier text shows up as a mismatch.
 */
#include "Tivani/MeetingNotifications/TeamsLinkMemo.h"

#include "tests/Tivani/MeetingNotifications/MeetingEvents.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

core::EventModel withNotes(const QString& notes) {
    core::EventModel event = test::teamsMeeting(
        QStringLiteral("ms:a"), platform::Date::fromSecondsSince1970(1'800'000'000));
    // Without a url, the notes decide the answer.
    event.url.reset();
    event.notes = notes;
    return event;
}

// Each step is one planning pass asking for one event's link; the memo must answer as a fresh
// search would, whatever it remembers from earlier passes.
TEST(TeamsLinkMemoTest, AnswersAsAFreshSearchAcrossPasses) {
    const QString teamsNotes = QStringLiteral("Join: ") + test::kTeamsLink.toString();
    const QString zoomNotes = QStringLiteral("Join: ") + test::kZoomLink.toString();
    const QString plainNotes = QStringLiteral("Bring the slides");
    // Covers a repeated text, a changed one, one without a link, and texts that return after an
    // absence.
    const QString steps[] = {teamsNotes, teamsNotes, zoomNotes, plainNotes, teamsNotes, plainNotes};

    app::TeamsLinkMemo memo;
    for (const QString& notes : steps) {
        const core::EventModel event = withNotes(notes);
        EXPECT_EQ(memo.link(event), app::teamsLink(event)) << notes.toStdString();
        memo.endPass();
    }
}

TEST(TeamsLinkMemoTest, TheLinkFieldCountsAsOneOfTheTexts) {
    app::TeamsLinkMemo memo;
    core::EventModel event = withNotes(QString());
    EXPECT_EQ(memo.link(event), std::nullopt);
    memo.endPass();
    event.url = test::kTeamsLink;
    EXPECT_EQ(memo.link(event), test::kTeamsLink);
}

} // namespace
