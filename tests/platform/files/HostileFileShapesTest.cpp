// Every reader of a file in the user's folders, over every shape a hostile or damaged file
// takes: each answers at once, with what it answers for a missing file, and never waits on a
// pipe or reads without end.
#include "platform/calendarstore/AccessConsent.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/calendarstore/StoreIndex.h"
#include "platform/calendarstore/StoreTree.h"
#include "platform/contacts/ContactsSnapshot.h"
#include "platform/files/ReadWholeFile.h"
#include "platform/launch/StartupFiles.h"
#include "platform/storealarms/DeliveredAlarms.h"
#include "platform/userdefaults/JsonFileUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace orvo::platform;
using namespace std::chrono_literals;

// Larger than any reader's limit; sparse, so it costs no disk.
constexpr off_t oversize = 100 * 1024 * 1024;
// The first two bytes cannot occur in UTF-8 and the JSON after them is never closed, so it fails
// both as text and as JSON. Its key is the one the preferences reader asks for.
const QByteArray garbage = QByteArrayLiteral("\xff\xfe{\"a\": [\x01 not what any reader wants\n");

// One way to fill a path. `make` expects that the parent folder exists and that nothing is at
// `path` yet.
struct Shape {
    const char* name;
    std::function<void(const QString& path)> make;
    // What a reader of raw bytes gets: none for every shape but garbage.
    bool readsBytes = false;
};

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this function, and the
// caller carries on. The file is closed on return, so the bytes are on hand for whoever opens or
// resizes it next.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all{
        {"named pipe", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }},
        {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
        {"garbage", [](const QString& path) { writeBytes(path, garbage); }, true},
        {"oversize",
         [](const QString& path) {
             // The write comes first because opening for writing empties the file; truncate then
             // stretches the two bytes to 104857600, the rest reading as zeros. A reader that
             // looked only at the start would find a valid empty JSON object.
             writeBytes(path, "{}");
             ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), oversize), 0);
         }},
    };
    return all;
}

// One reader under test, reduced to a yes or no answer. The flags describe how it differs from the
// rest: readers that hand back raw bytes clear `parsesGarbage`, and those that rename a bad file
// set `setsAside`.
struct Reader {
    const char* name;
    // Reads the file at `path` (in its own folder `folder`); true when the answer is the one
    // for a file that holds nothing.
    std::function<bool(const QString& folder, const QString& path)> readsAsNothing;
    // Whether garbage, which is a regular file, is nothing to this reader as well.
    bool parsesGarbage = true;
    // Whether what cannot be read is moved to "<name>.invalid".
    bool setsAside = false;
};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all{
        {"the whole-file read",
         [](const QString&, const QString& path) { return !files::readWholeFile(path, 4 * 1024 * 1024); }, false},
        {"preferences",
         [](const QString&, const QString& path) {
             return !JsonFileUserDefaults(path).object(QStringLiteral("a")).isValid();
         },
         true, true},
        {"shown alarms",
         [](const QString&, const QString& path) {
             const storealarms::DeliveredAlarms alarms(path);
             return alarms.size() == 0 && !alarms.handledUntil();
         },
         true, true},
        {"store index",
         [](const QString& folder, const QString& path) {
             return calendarstore::StoreIndex::read(path, folder).isEmpty();
         }},
        {"calendar access answers",
         [](const QString&, const QString& path) {
             return calendarstore::AccessConsent(path).status(calendarstore::EntityType::event) ==
                    calendarstore::AuthorizationStatus::notDetermined;
         }},
        {"calendar folder's name file",
         [](const QString&, const QString& path) { return !calendarstore::readSmallTextFile(path); }, false},
        {"calendar item file",
         [](const QString&, const QString& path) {
             // No item alone is not enough: the parser must also give a problem with a text in it,
             // so a silent failure does not pass.
             const auto parsed = calendarstore::StoreTree::parse(path, 10 * 1024 * 1024, {});
             return !parsed.item && parsed.problem && !parsed.problem->isEmpty();
         }},
        {"start-up entry",
         [](const QString&, const QString& path) { return !startupfiles::readSmallFile(path, 64 * 1024); }, false},
        {"contact card",
         [](const QString& folder, const QString&) {
             // This reader takes the folder and finds the card in it by itself, so the path
             // argument goes unused.
             const auto snapshot = contacts::ContactsSnapshot::read(folder, Date::now());
             return snapshot.records.empty();
         }},
    };
    return all;
}

// Runs `work` on a thread of its own and answers whether it ended within `limit`. A reader
// that blocks is left behind: the test has failed by then, and the process ends with it.
bool finishesWithin(std::function<void()> work, std::chrono::seconds limit) {
    // The thread holds its own pointer to the task, which keeps the task alive when this function
    // returns before the work has ended. The future of a packaged_task does not wait in its
    // destructor, as one from std::async would.
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
    std::future<void> done = task->get_future();
    std::thread runner([task] { (*task)(); });
    if (done.wait_for(limit) != std::future_status::ready) {
        // Joining would wait for the blocked read, and destroying a thread that is still joinable
        // ends the process, so it has to be detached.
        runner.detach();
        return false;
    }
    runner.join();
    // Rethrows whatever the work threw, so a reader that throws is not counted as one that
    // finished.
    done.get();
    return true;
}

TEST(HostileFileShapes, EveryReaderAnswersAtOnceWithNothingAndLeavesTheUsersFileAsItWas) {
    for (const Reader& reader : readers()) {
        for (const Shape& shape : shapes()) {
            SCOPED_TRACE(std::string(reader.name) + " from a " + shape.name);
            // Each pair of reader and shape gets a new folder, since a reader that sets files
            // aside leaves a renamed entry behind that would disturb the next pair.
            QTemporaryDir root;
            const QString folder = root.filePath(QStringLiteral("folder"));
            ASSERT_TRUE(QDir().mkpath(folder));
            // The .vcf ending matters to the contact card reader, which is given only the folder;
            // the other readers get this path directly.
            const QString path = folder + QStringLiteral("/card.vcf");
            shape.make(path);
            bool nothing = false;
            // A read that does not end stops the whole test here, so the remaining pairs are not
            // tried.
            ASSERT_TRUE(finishesWithin([&] { nothing = reader.readsAsNothing(folder, path); }, 5s))
                << "the read did not end";
            // True only for garbage given to a reader of raw bytes, which must then return
            // something. Garbage given to the preferences reader, or a pipe given to the
            // whole-file read, must still come out as nothing.
            const bool raw = !reader.parsesGarbage && shape.readsBytes;
            EXPECT_EQ(nothing, !raw);
            if (reader.setsAside) {
                // exists() follows a link to its target, so isSymLink() is needed as well to
                // notice a link whose target is gone. The entry itself must have moved, whether it
                // is a file, pipe, folder or link.
                EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
                const QFileInfo aside(path + QStringLiteral(".invalid"));
                EXPECT_TRUE(aside.exists() || aside.isSymLink());
            } else {
                EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
            }
        }
    }
}

TEST(HostileFileShapes, TheWholeFileReadSaysWhyItReadNothing) {
    // Garbage is left out because it is a regular file shorter than the 1024 byte limit, so
    // reading it succeeds.
    const struct {
        const char* shape;
        files::ReadFailure failure;
    } cases[] = {
        {"named pipe", files::ReadFailure::notRegularFile},
        {"link to /dev/zero", files::ReadFailure::notRegularFile},
        {"folder", files::ReadFailure::notRegularFile},
        {"oversize", files::ReadFailure::tooLarge},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.shape);
        QTemporaryDir root;
        const QString path = root.filePath(QStringLiteral("file"));
        // A name that matches no shape leaves the path empty; the read then reports `missing`,
        // which no case expects, so a misspelt name fails.
        for (const Shape& shape : shapes())
            if (std::string_view(shape.name) == expected.shape)
                shape.make(path);
        // Starts as a value that no case expects, so a read that forgets to set the reason is
        // caught.
        files::ReadFailure failure = files::ReadFailure::missing;
        EXPECT_FALSE(files::readWholeFile(path, 1024, &failure));
        EXPECT_EQ(failure, expected.failure);
        EXPECT_FALSE(files::readFailureReason(failure, 1024).isEmpty());
    }
    QTemporaryDir root;
    // Here `missing` is the expected answer, so the starting value has to be a different one.
    files::ReadFailure failure = files::ReadFailure::unreadable;
    EXPECT_FALSE(files::readWholeFile(root.filePath(QStringLiteral("gone")), 1024, &failure));
    EXPECT_EQ(failure, files::ReadFailure::missing);
}

TEST(HostileFileShapes, AFollowedLinkStillLeadsOnlyToARegularFile) {
    QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("file"));
    writeBytes(file, "text");
    const QString toFile = root.filePath(QStringLiteral("to-file"));
    const QString toZero = root.filePath(QStringLiteral("to-zero"));
    const QString loop = root.filePath(QStringLiteral("loop"));
    ASSERT_TRUE(QFile::link(file, toFile));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), toZero));
    // A link that points at itself never reaches a file. Following it is expected to give
    // `notRegularFile`, not `missing`.
    ASSERT_TRUE(QFile::link(loop, loop));

    const auto followed = files::readWholeFile(toFile, 1024, nullptr, files::Links::follow);
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->contents, QByteArray("text"));
    // Without Links::follow the same link is refused, even though it leads to a small regular
    // file.
    EXPECT_FALSE(files::readWholeFile(toFile, 1024));
    for (const QString& path : {toZero, loop}) {
        files::ReadFailure failure = files::ReadFailure::missing;
        EXPECT_FALSE(files::readWholeFile(path, 1024, &failure, files::Links::follow));
        EXPECT_EQ(failure, files::ReadFailure::notRegularFile);
    }
}

} // namespace
