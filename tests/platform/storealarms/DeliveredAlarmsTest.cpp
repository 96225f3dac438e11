/*
 * Checks that the record of delivered alarms survives a restart, drops old entries and reads
 * damaged files as empty. Each test works on a path in its own temporary folder. A restart is
 * played by building a second DeliveredAlarms on the same path, as its constructor reads the file.
 */
#include "platform/storealarms/DeliveredAlarms.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using orvo::platform::Date;
using orvo::platform::storealarms::DeliveredAlarms;

namespace {

// Returns 0 when the file cannot be examined, so a missing file fails the comparison with 0600.
// The mask drops the file type and keeps the permission bits.
unsigned modeOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

const Date now = Date::fromSecondsSince1970(1'797'422'400);

struct DeliveredAlarmsFile : ::testing::Test {
    // The state folder does not exist at first, so save has to create it.
    QString path() const { return folder.path() + QLatin1String("/state/delivered-alarms.json"); }
    QTemporaryDir folder;
};

TEST_F(DeliveredAlarmsFile, ComesBackAfterARestartWrittenForTheUserAlone) {
    DeliveredAlarms written(path());
    written.insert(QStringLiteral("1|rel:-900|a"), now);
    written.setHandledUntil(now);
    ASSERT_TRUE(written.save(now));

    const DeliveredAlarms read(path());
    EXPECT_TRUE(read.contains(QStringLiteral("1|rel:-900|a")));
    EXPECT_EQ(read.handledUntil(), now);
    EXPECT_EQ(modeOf(path()), 0600u);
}

TEST_F(DeliveredAlarmsFile, StaysSmall) {
    DeliveredAlarms alarms(path());
    // One second older than the limit, so age alone is enough to drop it.
    alarms.insert(QStringLiteral("old"), now.addingSeconds(-DeliveredAlarms::keptSeconds - 1));
    for (std::size_t i = 0; i < DeliveredAlarms::maximumEntries + 10; ++i)
        alarms.insert(QString::number(i), now.addingSeconds(-static_cast<double>(i)));
    ASSERT_TRUE(alarms.save(now));
    const DeliveredAlarms read(path());
    EXPECT_EQ(read.size(), DeliveredAlarms::maximumEntries);
    EXPECT_FALSE(read.contains(QStringLiteral("old")));
    EXPECT_TRUE(read.contains(QStringLiteral("0")));
}

TEST_F(DeliveredAlarmsFile, ADamagedFileReadsAsEmpty) {
    QDir().mkpath(folder.path() + QLatin1String("/state"));
    // Covers valid JSON with values of the wrong types, text that is not JSON, and two mebibytes
    // of opening brackets.
    for (const QByteArray& contents :
         {QByteArray("{\"delivered\": [1, {\"key\": 2}], \"handledUntil\": \"x\"}"),
          QByteArray("not json"), QByteArray(2 * 1024 * 1024, '[')}) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        const DeliveredAlarms read(path());
        EXPECT_EQ(read.size(), 0u);
        EXPECT_FALSE(read.handledUntil());
    }
}

} // namespace
