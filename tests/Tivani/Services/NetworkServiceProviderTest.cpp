/*
 * Checks what the network provider will fetch and where it puts a download. A local scripted
 * server gives replies below and above a size cap of 1000 bytes, and each request is run to its
 * outcome, which holds either a value or an error. Oversized replies and addresses that are not
 * proper https must end in the provider's own error type, and a refused download must leave
 * nothing on disk.
 */
#include "Tivani/Services/NetworkServiceProvider.h"

#include "tests/fakes/FakeGraphServer.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::app::NetworkServiceError;
using orvo::app::NetworkServiceProvider;
using orvo::test::FakeGraphServer;
using orvo::test::ScriptedReply;

namespace {

// Appends to the server's base path instead of replacing it, so the path passed in needs its
// leading slash, unlike the names given to reply.
QUrl at(const FakeGraphServer& server, const QString& path) {
    QUrl url = server.baseURL();
    url.setPath(url.path() + path);
    return url;
}

TEST(NetworkServiceProvider, FetchesOverHttpsWithinTheCap) {
    FakeGraphServer server;
    // 40 bytes fit under the cap of 1000 and 4000 do not, so the two replies fall on either side
    // of it.
    server.reply("GET", QStringLiteral("small"), ScriptedReply{200, QByteArray(40, 'a'), {}});
    server.reply("GET", QStringLiteral("large"), ScriptedReply{200, QByteArray(4000, 'b'), {}});
    QNetworkAccessManager session;
    NetworkServiceProvider provider(&session, 1000, server.clientConfiguration());

    const auto small =
        orvo::test::waitForOutcome(provider.data(at(server, QStringLiteral("/small"))));
    if (small.error) {
        try {
            // An exception_ptr cannot be read directly; rethrowing it is the way to get its
            // message into the test's output.
            std::rethrow_exception(small.error);
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
    }
    EXPECT_EQ(small.value, QByteArray(40, 'a'));

    const auto large =
        orvo::test::waitForOutcome(provider.data(at(server, QStringLiteral("/large"))));
    // A reply over the cap is an error as a whole, not a body cut off at 1000 bytes.
    EXPECT_TRUE(orvo::test::holds<NetworkServiceError>(large.error));
}

TEST(NetworkServiceProvider, DownloadsIntoAPrivateFileOfItsOwnNaming) {
    FakeGraphServer server;
    server.reply("GET", QStringLiteral("agenda/evil.ics"),
                 ScriptedReply{200, QByteArray("BEGIN:VCALENDAR"), {}});
    server.reply("GET", QStringLiteral("large"), ScriptedReply{200, QByteArray(4000, 'b'), {}});
    QNetworkAccessManager session;
    NetworkServiceProvider provider(&session, 1000, server.clientConfiguration());
    QTemporaryDir home;
    // Names a folder that does not exist yet, so the provider has to create it, and its
    // permissions can be checked below.
    const QString folder = home.filePath(QStringLiteral("downloads"));

    const auto saved = orvo::test::waitForOutcome(
        provider.download(at(server, QStringLiteral("/agenda/evil.ics")), folder));
    ASSERT_FALSE(saved.error);
    const QFileInfo file(*saved.value);
    EXPECT_EQ(file.absolutePath(), QFileInfo(folder).absoluteFilePath());
    // The last part of the address must not end up in the file's name, which the provider chooses
    // itself.
    EXPECT_FALSE(file.fileName().contains(QStringLiteral("evil")));
    QFile contents(file.filePath());
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    EXPECT_EQ(contents.readAll(), QByteArray("BEGIN:VCALENDAR"));
    // Qt also reports what the current user may do in separate flags; the mask keeps just the nine
    // owner, group and other bits. What remains must be 0600 for the file and 0700 for the folder.
    const auto ownerAndOthers =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(file.permissions() & ownerAndOthers,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(folder).permissions() & ownerAndOthers,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // One address fails on size, with 4000 bytes against 1000, and the other on its scheme.
    for (const QUrl& refused :
         {at(server, QStringLiteral("/large")), QUrl(QStringLiteral("http://127.0.0.1:9/x"))}) {
        const auto outcome = orvo::test::waitForOutcome(provider.download(refused, folder));
        EXPECT_TRUE(orvo::test::holds<NetworkServiceError>(outcome.error))
            << refused.toString().toStdString();
    }
    // The one file is the successful download from above, so the refused ones left neither an
    // empty nor a partial file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST(NetworkServiceProvider, RefusesEveryOtherScheme) {
    QNetworkAccessManager session;
    NetworkServiceProvider provider(&session);
    for (const char* address : {"http://127.0.0.1:9/x", "file:///etc/passwd", "ftp://example.com/a",
                                "https://", "not a url"}) {
        const auto outcome =
            orvo::test::waitForOutcome(provider.data(QUrl(QString::fromUtf8(address))));
        EXPECT_TRUE(orvo::test::holds<NetworkServiceError>(outcome.error)) << address;
    }
}

} // namespace
