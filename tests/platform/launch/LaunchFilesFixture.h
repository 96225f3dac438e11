#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvo::test {

// A configuration folder of the test's own, and a program to register that exists and can
// run, in a folder whose name needs quoting.
struct LaunchFilesFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        configHome = root.filePath(QStringLiteral("config"));
        const QString programs = root.filePath(QStringLiteral("Orvo $Calendar"));
        ASSERT_TRUE(QDir().mkpath(programs));
        program = programs + QStringLiteral("/orvo-calendar");
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    static QByteArray contentsOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void write(const QString& path, const QByteArray& contents) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // Every name in the folder, so that a stray temporary file shows.
    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }

    QTemporaryDir root;
    QString configHome;
    QString program;
};

} // namespace orvo::test
