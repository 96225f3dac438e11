/*
 * Parses the text of a .desktop file into an entry. parse limits the size, has the keys of the one
 * group collected with their escapes resolved, and then rejects by type, hidden mark and missing
 * name. A localised key such as Name[de] stays a key of its own, so the name is the untranslated
 * one.
 */
#include "OrvoKit/Desktop/OrvoDesktopEntry.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace orvo::kit {

namespace {

QString unescaped(QStringView value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        // Both characters are consumed, so the second of two backslashes starts no new escape: \\n
        // gives a backslash and an n.
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case u's':
            result += u' ';
            break;
        case u'n':
            result += u'\n';
            break;
        case u't':
            result += u'\t';
            break;
        case u'r':
            result += u'\r';
            break;
        // Other escapes lose only their backslash, so \; gives a semicolon.
        default:
            result += next;
        }
    }
    return result;
}

QHash<QString, QString> desktopEntryGroup(const QString& text) {
    QHash<QString, QString> keys;
    bool inGroup = false;
    for (const QStringView rawLine : QStringView(text).split(u'\n')) {
        // Trimming also removes the carriage return of Windows line endings.
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // The next header ends the reading, so keys of later groups, such as an action's own
            // Name, cannot get in.
            if (inGroup)
                break;
            inGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inGroup)
            continue;
        // Only the first equals sign splits, so "Name=a=b" gives "a=b"; a line without one, or
        // with an empty key, is skipped. The value is trimmed before it is unescaped, so a space
        // written as \s at its edge survives.
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toString();
        // The first value of a key wins, as readers of the format agree.
        if (!keys.contains(key))
            keys.insert(key, unescaped(line.mid(equals + 1).trimmed()));
    }
    return keys;
}

} // namespace

QString OrvoDesktopEntry::desktopId() const {
    QString fileName = QFileInfo(fileUrl.toLocalFile()).fileName();
    if (fileName.endsWith(QLatin1String(".desktop")))
        fileName.chop(8);
    return fileName;
}

std::optional<OrvoDesktopEntry> OrvoDesktopEntry::parse(const QByteArray& contents,
                                                        const QUrl& fileUrl) {
    if (contents.size() > maxFileSize)
        return std::nullopt;
    const QHash<QString, QString> keys = desktopEntryGroup(QString::fromUtf8(contents));
    // A missing key reads as an empty string, so an entry without Type fails here.
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;
    if (keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    const QString name = keys.value(QStringLiteral("Name"));
    if (name.isEmpty())
        return std::nullopt;
    return OrvoDesktopEntry{
        .fileUrl = fileUrl,
        .name = name,
        .icon = keys.value(QStringLiteral("Icon")),
        .dbusActivatable = keys.value(QStringLiteral("DBusActivatable")) == QLatin1String("true"),
    };
}

} // namespace orvo::kit
