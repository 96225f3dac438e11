/*
 * Checks which stored attachments are handed out, how reminder and participant extras are read and
 * written, and how the store's colour text becomes a calendar colour. The fixture builds a real
 * folder with a file inside, a file outside and a link between them, because the attachment rule
 * depends on what is on disk. The tables call static or free functions, while the instance methods
 * run on an object built with a null store and are held against NoEventKitPrivateExtras, which
 * answers with nothing.
 */
#include "RoridoDizi/EventKit/LocalStorePrivateExtras.h"

#include "RoridoDizi/EventKit/NoEventKitPrivateExtras.h"
#include "RoridoDizi/EventKit/StoreCalendarColor.h"
#include "tests/RoridoDizi/CoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::core;
namespace store = orvo::platform::calendarstore;

namespace {

class LocalStorePrivateExtrasTest : public ::testing::Test {
protected:
    LocalStorePrivateExtrasTest() {
        folder = LocalStorePrivateExtras::attachmentFolder(directory.path() +
                                                           QLatin1String("/calendars"));
        QDir().mkpath(folder);
        touch(folder + QLatin1String("/plan.pdf"));
        // This file exists but lies beside the attachment folder, not in it. link.txt has a path
        // inside the folder and resolves to this file.
        touch(directory.path() + QLatin1String("/secret.txt"));
        QFile::link(directory.path() + QLatin1String("/secret.txt"),
                    folder + QLatin1String("/link.txt"));
    }
    // The ASSERT sits in a void helper because it returns from the enclosing function, which a
    // constructor does not permit.
    static void touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Fills one of the two address fields: localUrl for file addresses, url for the rest.
    static store::Attachment stored(const QString& address,
                                    const QString& name = QStringLiteral("file")) {
        const QUrl url(address);
        store::Attachment attachment;
        if (url.isLocalFile())
            attachment.localUrl = url;
        else
            attachment.url = url;
        attachment.fileName = name;
        attachment.fileSize = 12;
        return attachment;
    }

    QTemporaryDir directory;
    QString folder;
};

// A web link is kept when it is http or https, has a host and comes with a name; a file must exist
// and resolve to a place inside the folder. Comparing path text alone would let
// folder/../secret.txt and link.txt through, as both begin with the folder's path.
TEST_F(LocalStorePrivateExtrasTest, OnlySafeAttachmentsAreHandedOut) {
    struct Case {
        const char* what;
        store::Attachment attachment;
        bool kept;
    } cases[] = {
        {"an https link with a host", stored(QStringLiteral("https://example.com/a.pdf")), true},
        {"an http link with a host", stored(QStringLiteral("http://example.com/a.pdf")), true},
        {"a mail address", stored(QStringLiteral("mailto:someone@example.com")), false},
        {"an ftp link", stored(QStringLiteral("ftp://example.com/a.pdf")), false},
        {"an http link without host", stored(QStringLiteral("http:/a.pdf")), false},
        {"a file in the attachment folder",
         stored(QUrl::fromLocalFile(folder + "/plan.pdf").toString()), true},
        {"a file elsewhere",
         stored(QUrl::fromLocalFile(directory.path() + "/secret.txt").toString()), false},
        {"a way out of the folder",
         stored(QUrl::fromLocalFile(folder + "/../secret.txt").toString()), false},
        {"a link inside that points outside",
         stored(QUrl::fromLocalFile(folder + "/link.txt").toString()), false},
        {"a file that is not there", stored(QUrl::fromLocalFile(folder + "/gone.pdf").toString()),
         false},
        {"a link without a name", stored(QStringLiteral("https://example.com/"), QString()), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalStorePrivateExtras::attachment(c.attachment, folder).has_value(), c.kept)
            << c.what;

    store::CalendarItem item;
    // The indices depend on row order: 0 is the https link, 2 the mail address and 5 plan.pdf, so
    // new rows belong at the end.
    item.attachments = {cases[0].attachment, cases[2].attachment, cases[5].attachment};
    const auto shown = LocalStorePrivateExtras(nullptr).attachments(item);
    // Without a store there is no attachment folder: only the web link stays, as it was.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (Attachment{QUrl(QStringLiteral("https://example.com/a.pdf")), std::nullopt,
                                    "file", 12}));
    const auto local = LocalStorePrivateExtras::attachment(cases[5].attachment, folder);
    EXPECT_EQ(local->localURL, QUrl::fromLocalFile(folder + "/plan.pdf"));
    EXPECT_FALSE(local->url);
}

TEST_F(LocalStorePrivateExtrasTest, ReminderValuesAndAnswers) {
    store::Reminder reminder;
    reminder.url = QUrl(QStringLiteral("https://example.com/r"));
    reminder.flagged = true;
    // Tags come back sorted by character code, so the capital B (66) precedes a (97). Tag order
    // counts in the equality checked below, so unsorted tags could make equal sets compare
    // unequal.
    reminder.tags = {QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("Beta")};
    const LocalStorePrivateExtras extras(nullptr);
    EXPECT_EQ(extras.reminderExtras(reminder),
              (ReminderExtras{
                  QUrl(QStringLiteral("https://example.com/r")), true, {"Beta", "alpha", "zeta"}}));
    EXPECT_NE((ReminderExtras{std::nullopt, false, {"a", "b"}}),
              (ReminderExtras{std::nullopt, false, {"b", "a"}}));

    store::Participant participant;
    EXPECT_TRUE(extras.setParticipantStatus(store::ParticipantStatus::accepted, participant));
    EXPECT_EQ(participant.status, store::ParticipantStatus::accepted);

    const NoEventKitPrivateExtras none;
    store::Participant untouched;
    // A false result goes with an unchanged participant, which keeps its default status of
    // unknown.
    EXPECT_FALSE(none.setParticipantStatus(store::ParticipantStatus::accepted, untouched));
    EXPECT_EQ(untouched.status, store::ParticipantStatus::unknown);
    EXPECT_FALSE(none.reminderExtras(reminder));
    EXPECT_TRUE(none.attachments(reminder).empty());
    EXPECT_FALSE(none.accountEmail(store::StoreCalendar{}));
}

// Each pair of hex digits is divided by 255, so 80 gives 128/255, about 0.502. An eight-digit text
// carries alpha last, unlike Qt's own #AARRGGBB, which would read #0000FF80 as fully transparent.
// Absent text yields the accent colour, but unreadable text yields the fallback.
TEST(StoreCalendarColor, TheStoreColourTextBecomesAnSrgbColour) {
    struct Case {
        const char* what;
        std::optional<QString> text;
        CalendarColor expected;
    } cases[] = {
        {"red", QStringLiteral("#FF0000"), CalendarColor::srgb(1, 0, 0, 1)},
        {"grey", QStringLiteral("#808080"),
         CalendarColor::srgb(128.0 / 255, 128.0 / 255, 128.0 / 255, 1)},
        {"half transparent", QStringLiteral("#0000FF80"),
         CalendarColor::srgb(0, 0, 1, 128.0 / 255)},
        {"no colour", std::nullopt, CalendarColor::controlAccent},
        {"unreadable", QStringLiteral("#12"), CalendarColor::fallback},
        {"not hex", QStringLiteral("#GGGGGG"), CalendarColor::fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendarColor(c.text), c.expected) << c.what;
}

} // namespace
