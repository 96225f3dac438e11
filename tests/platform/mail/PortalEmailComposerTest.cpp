/*
 * Tests handing an e-mail draft to the desktop portal, with a fake portal on a private bus. Each
 * attempt goes through compose(), which makes a composer on its own connection and waits for its
 * result, while the portal fake keeps what arrived. The tests compare both sides: what the caller
 * was told, and what the portal received.
 */
#include "platform/mail/PortalEmailComposer.h"

#include "tests/fakes/PrivateBus.h"
#include "tests/platform/mail/FakeEmailPortal.h"
#include "tests/support/AsyncTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orvo::platform {
namespace {

using test::FakeEmailPortal;

class PortalEmailComposerOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        ASSERT_TRUE(folder_.isValid());
        attachment_ = folder_.filePath(QStringLiteral("invite.ics"));
        QFile file(attachment_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when SetUp() ends, before a composer opens it.
        file.write("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    }

    EmailDraft draft() const {
        // The line break, ampersand, tags and accented letters are there to show up any escaping
        // or loss of encoding on the way.
        return {{QStringLiteral("ana@example.com"), QStringLiteral("rui@example.com")},
                QStringLiteral("Convite: Planejamento"),
                QStringLiteral("Linha 1\nLinha 2 & <b>não</b>"),
                attachment_};
    }

    // The result is empty if the operation ended without a value, and an empty optional equals
    // neither true nor false. The tests that expect false therefore also require that the composer
    // reported an ordinary result.
    std::optional<bool> compose(EmailDraft sent) {
        PortalEmailComposer composer(bus_.connect(QStringLiteral("application")));
        return test::waitForOutcome(composer.composeEmail(std::move(sent))).value;
    }

    test::PrivateBus bus_;
    QTemporaryDir folder_;
    QString attachment_;
};

struct ResponseCase {
    const char* what;
    std::optional<uint> response;
    bool usesOwnRequestPath;
    bool respondsBeforeReplying;
    bool handedOver;
};

TEST_F(PortalEmailComposerOnPrivateBus, HandedOverOnlyWhenThePortalAnswersDone) {
    // Only code 0 counts as handed over. In the last row the signal comes before the reply that
    // names the request path, so a composer that began to listen after the reply would miss it.
    const ResponseCase cases[] = {
        {"done", 0u, false, false, true},
        {"the user cancelled the choice of mail program", 1u, false, false, false},
        {"ended some other way", 2u, false, false, false},
        {"an answer that arrives with the reply", 0u, false, true, true},
    };
    for (const ResponseCase& row : cases) {
        SCOPED_TRACE(row.what);
        // A new portal per row starts with no drafts, and gives up the bus name at the end of the
        // row so that the next one can take it.
        FakeEmailPortal portal(bus_.connect(QStringLiteral("portal")));
        portal.response = row.response;
        portal.usesOwnRequestPath = row.usesOwnRequestPath;
        portal.respondsBeforeReplying = row.respondsBeforeReplying;
        EXPECT_EQ(compose(draft()), row.handedOver);
        // The draft must have arrived in the cancelled rows too, which shows that their false came
        // from the Response and not from a failed call.
        ASSERT_EQ(portal.drafts().size(), 1u);
    }
}

TEST_F(PortalEmailComposerOnPrivateBus, TheDraftTravelsWithTheFileAsAnOpenDescriptor) {
    FakeEmailPortal portal(bus_.connect(QStringLiteral("portal")));
    ASSERT_EQ(compose(draft()), true);
    ASSERT_EQ(portal.drafts().size(), 1u);
    const FakeEmailPortal::Draft& received = portal.drafts().front();
    EXPECT_EQ(received.addresses, draft().addresses);
    EXPECT_EQ(received.subject, draft().subject);
    EXPECT_EQ(received.body, draft().body) << "plain text, untouched";
    ASSERT_EQ(received.attachments.size(), 1u);
    EXPECT_EQ(received.attachments.front(), QByteArray("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
}

TEST_F(PortalEmailComposerOnPrivateBus, NoPortalOrNoFileIsNotHandedOver) {
    EXPECT_EQ(compose(draft()), false) << "nobody owns the portal's name";

    // The portal is present from here on, so the next false can only be due to the missing file.
    FakeEmailPortal portal(bus_.connect(QStringLiteral("portal")));
    EmailDraft missingFile = draft();
    missingFile.attachmentPath = folder_.filePath(QStringLiteral("gone.ics"));
    EXPECT_EQ(compose(missingFile), false);
    EXPECT_TRUE(portal.drafts().empty()) << "nothing is sent without its attachment";
}

TEST_F(PortalEmailComposerOnPrivateBus, AMailWithoutRecipientsStillOpens) {
    FakeEmailPortal portal(bus_.connect(QStringLiteral("portal")));
    EmailDraft noRecipients = draft();
    noRecipients.addresses.clear();
    EXPECT_EQ(compose(noRecipients), true);
    ASSERT_EQ(portal.drafts().size(), 1u);
    // The fake reads an absent option and an empty list alike, so either way of sending no
    // recipients passes.
    EXPECT_TRUE(portal.drafts().front().addresses.isEmpty());
}

} // namespace
} // namespace orvo::platform
