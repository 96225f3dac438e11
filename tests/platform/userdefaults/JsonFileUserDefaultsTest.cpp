/*
 * Checks a preferences store that keeps its values in a JSON file, mostly by writing through one
 * instance and then reading with a second one or straight from disk. The fixture gives each test a
 * temporary root, and the preferences folder under it does not exist at first, so the store has to
 * create it on its first write. The helpers look past the store at the file's bytes, mode and
 * inode. Beyond plain round trips, the tests settle what happens to damaged files and to writes
 * that fail.
 */
#include "platform/userdefaults/JsonFileUserDefaults.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using orvo::platform::JsonFileUserDefaults;

namespace {

// A file that is missing and one that is empty both give an empty array, so tests that care about
// existence ask QFile::exists().
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates no folders, so callers make the parent first. An existing file is cut to nothing before
// the write.
void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Anything that does not parse to a JSON object gives an empty object, so a broken file shows up
// as missing keys.
QJsonObject fileObject(const QString& path) {
    return QJsonDocument::fromJson(contentsOf(path)).object();
}

unsigned modeOf(const QString& path) {
    // Zeroed beforehand, so a failed stat gives mode 0, which matches no expected value. The mask
    // then drops the file type: 0100600 becomes 0600.
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

ino_t inodeOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}

// Members are initialised in the order they are declared, and each path is built from the one
// above, so the order must stay.
struct JsonFileUserDefaultsTest : ::testing::Test {
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("com.example.agenda"));
    QString path = folder + QLatin1String("/preferences.json");
};

TEST_F(JsonFileUserDefaultsTest, EveryKindOfValueComesBackFromTheFile) {
    // The file marks bytes as an object with a "$data" member. A map that has such a key of its
    // own, or one starting with "$$", must still come back as the same map.
    const QVariantMap awkwardMap{{QStringLiteral("$data"), QStringLiteral("not bytes")},
                                 {QStringLiteral("$$x"), 1}};
    {
        JsonFileUserDefaults defaults(path);
        defaults.set(true, QStringLiteral("flag"));
        defaults.set(18, QStringLiteral("count"));
        defaults.set(1.2, QStringLiteral("scale"));
        defaults.set(QStringLiteral("E d MMM yyyy"), QStringLiteral("format"));
        // The length is given because the first byte is zero and would end a C string: two bytes
        // and the nine of " bookmark" make 11.
        defaults.set(QByteArray("\x00\xff bookmark", 11), QStringLiteral("bookmark"));
        defaults.set(QStringList{QStringLiteral("Zoom"), QStringLiteral("Slack")},
                     QStringLiteral("names"));
        defaults.set(QVariantList{0, 6}, QStringLiteral("days"));
        defaults.set(awkwardMap, QStringLiteral("map"));
    }
    const JsonFileUserDefaults reread(path);
    EXPECT_EQ(reread.object(QStringLiteral("flag")), QVariant(true));
    // The type is checked apart from the value because QVariant compares numbers across types, so
    // an int 18 and a qint64 18 would count as equal.
    EXPECT_EQ(reread.object(QStringLiteral("count")).metaType(), QMetaType::fromType<qint64>());
    EXPECT_EQ(reread.integer(QStringLiteral("count")), 18);
    EXPECT_EQ(reread.object(QStringLiteral("scale")).metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(reread.doubleValue(QStringLiteral("scale")), 1.2);
    EXPECT_EQ(reread.string(QStringLiteral("format")), QStringLiteral("E d MMM yyyy"));
    EXPECT_EQ(reread.data(QStringLiteral("bookmark")), QByteArray("\x00\xff bookmark", 11));
    EXPECT_EQ(reread.stringArray(QStringLiteral("names")),
              (QStringList{QStringLiteral("Zoom"), QStringLiteral("Slack")}));
    EXPECT_EQ(reread.array(QStringLiteral("days")), (QVariantList{qint64(0), qint64(6)}));
    EXPECT_EQ(reread.dictionary(QStringLiteral("map")), awkwardMap);
}

TEST_F(JsonFileUserDefaultsTest, RegisteredDefaultsAreNeverWritten) {
    JsonFileUserDefaults defaults(path);
    defaults.registerDefaults(
        {{QStringLiteral("week_count"), 6}, {QStringLiteral("show_map"), true}});
    // With nothing stored there is nothing to write: the call succeeds and creates no file.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_FALSE(QFile::exists(path));

    defaults.set(5, QStringLiteral("week_count"));
    defaults.set(true, QStringLiteral("show_map")); // equal to its default, written all the same
    // Removal takes the key out of the file and uncovers the registered 6 again.
    defaults.removeObject(QStringLiteral("week_count"));
    EXPECT_EQ(fileObject(path).keys(), QStringList{QStringLiteral("show_map")});
    EXPECT_EQ(defaults.integer(QStringLiteral("week_count")), 6);
}

TEST_F(JsonFileUserDefaultsTest, EachWriteReplacesTheWholeFileReadableByTheUserAlone) {
    JsonFileUserDefaults defaults(path);
    defaults.set(1, QStringLiteral("a"));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    // The old file still exists while its replacement is written, so the two cannot share an inode
    // number, and an equal one would mean writing in place.
    const ino_t first = inodeOf(path);

    defaults.set(2, QStringLiteral("b"));
    EXPECT_NE(inodeOf(path), first) << "the new file is renamed into place, not written over";
    EXPECT_EQ(modeOf(path), 0600u);
    // Hidden files are listed too, so a temporary file left behind would show.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("preferences.json")});
    EXPECT_EQ(fileObject(path), (QJsonObject{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}));
}

TEST_F(JsonFileUserDefaultsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // JSON that breaks off, valid JSON that is not an object, and bytes that are not UTF-8. From
    // the second round on an ".invalid" file already exists, and the newer broken one must replace
    // it.
    const QByteArray cases[] = {"{\"show_map\": tru", "[1, 2]", "\xff\xfe"};
    for (const QByteArray& broken : cases) {
        QDir().mkpath(folder);
        writeFile(path, broken);
        JsonFileUserDefaults defaults(path);
        EXPECT_FALSE(defaults.object(QStringLiteral("show_map")).isValid());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(contentsOf(path + QLatin1String(".invalid")), broken);

        // The next write makes a fresh preferences file and must leave the copy kept aside as it
        // is.
        defaults.set(false, QStringLiteral("show_map"));
        EXPECT_EQ(contentsOf(path + QLatin1String(".invalid")), broken);
        EXPECT_EQ(JsonFileUserDefaults(path).object(QStringLiteral("show_map")), QVariant(false));
    }
}

TEST_F(JsonFileUserDefaultsTest, MembersOfNoKnownShapeAreLeftOutOnReading) {
    QDir().mkpath(folder);
    // A null member and bytes that cannot be decoded are dropped without condemning the file.
    // Inside a list the same holds for single elements, so three become two.
    writeFile(path, R"({"gone": null, "bad": {"$data": "%%%"}, "kept": [1, null, "x"]})");
    const JsonFileUserDefaults defaults(path);
    EXPECT_FALSE(defaults.object(QStringLiteral("gone")).isValid());
    EXPECT_FALSE(defaults.object(QStringLiteral("bad")).isValid());
    EXPECT_EQ(defaults.array(QStringLiteral("kept")),
              (QVariantList{qint64(1), QStringLiteral("x")}));
}

TEST_F(JsonFileUserDefaultsTest, AFailedWriteKeepsTheValueAndIsTriedAgain) {
    // A plain file where the folder should be makes every write fail, for any user.
    writeFile(folder, "in the way");
    JsonFileUserDefaults defaults(path);
    defaults.set(3, QStringLiteral("week_count"));
    EXPECT_EQ(defaults.integer(QStringLiteral("week_count")), 3);
    // Reports the failure, while the value set above stays readable from memory.
    EXPECT_FALSE(defaults.synchronize());

    QFile::remove(folder);
    // No set() has come since the failure, so synchronize() itself has to remember that the value
    // is still unwritten.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(fileObject(path).value(QStringLiteral("week_count")).toInt(), 3);
}

TEST(JsonFileUserDefaults, TheStandardFileLivesInTheUsersConfigurationFolder) {
    // A fixed XDG_CONFIG_HOME keeps the expected path independent of who runs the test.
    const orvo::test::ScopedEnvironment environment{{"XDG_CONFIG_HOME", "/tmp/config-home"}};
    EXPECT_EQ(JsonFileUserDefaults::standardPath(QStringLiteral("com.example.agenda")),
              QStringLiteral("/tmp/config-home/com.example.agenda/preferences.json"));
}

} // namespace
