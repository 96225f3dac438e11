/*
 * Checks the contacts store against real files: a test writes small cards into a temporary folder,
 * builds a store over it and looks at the snapshot or picture that comes back. The store gets its
 * time from a callback reading the fixture's clock, so a test moves that clock forward instead of
 * waiting. Files are also added or rewritten after the first snapshot, which separates what the
 * store remembers from what it reads again.
 */
#include "platform/contacts/ContactsStore.h"

#include "platform/contacts/VCardReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orvo::platform;
using namespace orvo::platform::contacts;

namespace orvo::test {
namespace {

const QByteArray kPicture = QByteArrayLiteral("\x89PNG-a-picture");

QByteArray card(const QString& name, const QString& email, bool withPhoto = false) {
    QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name.toUtf8() +
                      "\r\nEMAIL:" + email.toUtf8() + "\r\n";
    if (withPhoto)
        text += "PHOTO;ENCODING=b;TYPE=PNG:" + kPicture.toBase64() + "\r\n";
    return text + "END:VCARD\r\n";
}

class ContactsStoreTest : public ::testing::Test {
protected:
    void write(const QString& relativePath, const QByteArray& bytes) {
        const QString path = folder.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The clock callback holds a pointer to the fixture, so the store must not outlive the test.
    std::unique_ptr<ContactsStore> makeStore() {
        return std::make_unique<ContactsStore>(folder.path(), [this] { return now; });
    }

    static QStringList names(const ContactsSnapshot& snapshot) {
        QStringList found;
        for (const ContactRecord& record : snapshot.records)
            found.append(record.contact.displayName());
        return found;
    }

    QTemporaryDir folder;
    Date now = Date::fromSecondsSince1970(1'800'000'000);
};

TEST_F(ContactsStoreTest, ReadsCardFilesOfTheFolderAndItsAddressBooksOnly) {
    write("a.vcf", card("Ana", "ana@example.com"));
    write("work/b.VCF", card("Bruno", "bruno@example.com"));
    write("work/c.vcard", card("Carla", "carla@example.com"));
    write("work/deep/d.vcf", card("Deep", "deep@example.com"));
    write(".hidden.vcf", card("Hidden", "hidden@example.com"));
    write("notes.txt", card("Text", "text@example.com"));
    write("big.vcf", card("Big", "big@example.com") + QByteArray(kMaxVCardFileBytes, '\n'));
    // Opening a pipe that has no writer blocks, so a store that tried to read this entry would
    // hang the test; it must not be counted as skipped either.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.vcf")).constData(), 0600), 0);

    // The store is a temporary destroyed at the end of this line, so the snapshot has to stay
    // usable without it.
    const auto snapshot = makeStore()->snapshot();

    EXPECT_EQ(names(*snapshot), (QStringList{"Ana", "Bruno", "Carla"}));
    EXPECT_EQ(snapshot->skippedFiles, 1); // the large one
}

TEST_F(ContactsStoreTest, AMissingFolderIsAnEmptyAddressBook) {
    ContactsStore store(folder.filePath("nowhere"), [this] { return now; });
    EXPECT_TRUE(store.snapshot()->records.empty());
}

TEST_F(ContactsStoreTest, OneReadServesEveryoneForFiveMinutes) {
    write("a.vcf", card("Ana", "ana@example.com"));
    auto store = makeStore();
    const auto first = store->snapshot();
    write("b.vcf", card("Bruno", "bruno@example.com"));

    // 299 seconds after the first read the new file must still be unseen; one more second makes
    // 300, and the folder is read again.
    now = now.addingSeconds(299);
    EXPECT_EQ(store->snapshot(), first);

    now = now.addingSeconds(1);
    EXPECT_EQ(names(*store->snapshot()), (QStringList{"Ana", "Bruno"}));
}

TEST_F(ContactsStoreTest, AnotherFolderIsReadAtOnce) {
    write("one/a.vcf", card("Ana", "ana@example.com"));
    write("two/b.vcf", card("Bruno", "bruno@example.com"));
    ContactsStore store(folder.filePath("one"), [this] { return now; });
    EXPECT_EQ(names(*store.snapshot()), QStringList{"Ana"});

    store.setFolder(folder.filePath("two"));

    EXPECT_EQ(names(*store.snapshot()), QStringList{"Bruno"});
}

TEST_F(ContactsStoreTest, APictureIsReadFromItsFileWhenAskedFor) {
    // Two cards share the address and the first has no picture, so the lookup has to go on to the
    // second.
    write("a.vcf", card("No picture", "ana@example.com") + card("Ana", "ana@example.com", true));
    auto store = makeStore();

    const auto snapshot = store->snapshot();
    EXPECT_FALSE(snapshot->records[1].contact.photo.has_value()); // not kept in memory
    EXPECT_EQ(store->photo(QStringLiteral("  ANA@example.com ")), kPicture);
    EXPECT_EQ(store->photo(QStringLiteral("other@example.com")), std::nullopt);
}

TEST_F(ContactsStoreTest, ACardChangedSinceTheReadGivesNoPicture) {
    write("a.vcf", card("Ana", "ana@example.com", true));
    auto store = makeStore();
    (void)store->snapshot();
    // The snapshot still lists the old address, but the picture comes from the file, where no card
    // has that address any more.
    write("a.vcf", card("Ana", "new@example.com", true));

    EXPECT_EQ(store->photo(QStringLiteral("ana@example.com")), std::nullopt);
}

} // namespace
} // namespace orvo::test
