/*
 * Writes the index as text, with one line per item between a header that names the root and a
 * closing checksum line, and reads it back strictly. encode() and decode() mirror each other, so a
 * field added in entryLine() must be read in decodeLine() too. decode() tests size, header and
 * checksum before it looks at an entry, and gives up the whole file at the first bad line. read()
 * turns such a refusal into an empty index and write() reports failure as false, so callers carry
 * on without the cache.
 */
#include "platform/calendarstore/StoreIndex.h"

#include "platform/calendarstore/CalendarStoreError.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace orvo::platform::calendarstore {
namespace {

const QByteArray header = QByteArrayLiteral("orvo-calendar-index 1\n");
const QByteArray rootLabel = QByteArrayLiteral("root ");
const QByteArray checksumLabel = QByteArrayLiteral("sha256 ");
constexpr qsizetype maximumIdLength = 4096;
// The longest 64-bit number, -9223372036854775808, has 19 digits and a sign, so 20 characters are
// enough.
constexpr qsizetype maximumNumberLength = 20;

constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();

QByteArray checksumOf(QByteArrayView body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

// Digits with an optional leading minus, nothing else; none when it does not fit.
std::optional<std::int64_t> strictInteger(QByteArrayView text) {
    if (text.isEmpty() || text.size() > maximumNumberLength)
        return std::nullopt;
    const bool negative = text.front() == '-';
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The length test still lets through values just past the range, such as 9223372036854775808;
    // toLongLong() reports those through ok.
    bool ok = false;
    const qlonglong value = digits.toByteArray().prepend(negative ? "-" : "").toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

// Three percent-encoded names, the last a .ics file. An id is only ever a key here, looked
// up among the files the store found itself, so its spelling is all that is checked.
bool looksLikeItemId(QByteArrayView id) {
    if (!id.endsWith(QByteArrayView(".ics")))
        return false;
    int separators = 0;
    // Starting as if after a separator makes a leading "/" count as an empty name, refused like
    // the one in "a//b.ics". A trailing "/" is already ruled out by the ending.
    char previous = '/';
    for (const char c : id) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
        if (c == '/') {
            if (previous == '/')
                return false;
            ++separators;
        } else if (!unreserved) {
            return false;
        }
        previous = c;
    }
    if (separators != 2)
        return false;
    // No hidden name, and "." only as the root's own account.
    qsizetype start = 0;
    // In "./personal/a.ics" the first part is the root's account and passes; in "work/.old/a.ics"
    // the second part starts with a dot and is refused. The last part runs to the end, as no
    // separator follows it.
    for (int name = 0; name < 3; ++name) {
        const qsizetype end = name < 2 ? id.indexOf('/', start) : id.size();
        const QByteArrayView part = id.sliced(start, end - start);
        if (part.startsWith('.') && !(name == 0 && part == QByteArrayView(".")))
            return false;
        start = end + 1;
    }
    return true;
}

// The fields are id, size, modification time, inode, kind letter, low and high bound, as in
// "work/plans/a.ics 812 5000 42 e 10 20". Single spaces can part them because a percent-encoded id
// holds none.
QByteArray entryLine(const QString& id, const IndexEntry& entry) {
    QByteArray line = id.toLatin1();
    for (const std::int64_t value : {entry.signature.size, entry.signature.modifiedNanoseconds})
        line += ' ' + QByteArray::number(static_cast<qlonglong>(value));
    line += ' ' + QByteArray::number(static_cast<qulonglong>(entry.signature.inode));
    line += entry.kind == ItemComponent::Kind::event ? " e " : " r ";
    line += QByteArray::number(static_cast<qlonglong>(entry.bounds.low)) + ' ' +
            QByteArray::number(static_cast<qlonglong>(entry.bounds.high)) + '\n';
    return line;
}

std::optional<std::pair<QString, IndexEntry>> decodeLine(QByteArrayView line) {
    const QList<QByteArrayView> fields = [&] {
        QList<QByteArrayView> parts;
        qsizetype start = 0;
        // The loop runs one step past the end so that the last field is closed as well. Two spaces
        // in a row give an empty field, which makes eight fields of seven and fails the count
        // below.
        for (qsizetype at = 0; at <= line.size(); ++at)
            if (at == line.size() || line[at] == ' ') {
                parts.append(line.sliced(start, at - start));
                start = at + 1;
            }
        return parts;
    }();
    if (fields.size() != 7 || fields[0].size() > maximumIdLength)
        return std::nullopt;
    if (!looksLikeItemId(fields[0]))
        return std::nullopt;
    const QString id = QString::fromLatin1(fields[0]);
    const auto size = strictInteger(fields[1]);
    const auto modified = strictInteger(fields[2]);
    const auto inode = strictInteger(fields[3]);
    const auto low = strictInteger(fields[5]);
    const auto high = strictInteger(fields[6]);
    // Size and inode cannot be negative, and bounds in the wrong order would describe no span;
    // equal bounds are allowed.
    if (!size || !modified || !inode || !low || !high || *size < 0 || *inode < 0 || *low > *high)
        return std::nullopt;
    IndexEntry entry;
    if (fields[4] == QByteArrayView("e"))
        entry.kind = ItemComponent::Kind::event;
    else if (fields[4] == QByteArrayView("r"))
        entry.kind = ItemComponent::Kind::reminder;
    else
        return std::nullopt;
    entry.signature = FileSignature{*size, *modified, static_cast<std::uint64_t>(*inode)};
    entry.bounds = WallBounds{*low, *high};
    return std::pair{id, entry};
}

} // namespace

// Both ends must be at their extremes for the span to count as unknown. A series without an end
// may have its high bound there and still be known by its low one.
bool IndexEntry::hasKnownSpan() const { return !(bounds.low == lowest && bounds.high == highest); }

QString StoreIndex::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QLatin1String("/com.mavelin.orvo.agenda/calendar-index");
}

QByteArray StoreIndex::encode(const QString& root, const IndexEntries& entries) {
    // The root is percent-encoded so that a line break in a folder's path cannot split its line.
    QByteArray text = header + rootLabel + QUrl::toPercentEncoding(root) + '\n';
    text.reserve(text.size() + entries.size() * 96);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        text += entryLine(it.key(), it.value());
    // The checksum covers all that stands before its own line, header and root included.
    return text + checksumLabel + checksumOf(text) + '\n';
}

std::optional<IndexEntries> StoreIndex::decode(const QByteArray& contents, const QString& root) {
    if (contents.size() > maximumFileSize || !contents.startsWith(header) || !contents.endsWith('\n'))
        return std::nullopt;
    // The search starts before the final line break and so finds the one that ends the line
    // before. In "h\nb\nc\n", six bytes long, it starts at 4, finds 3, and the last line begins at
    // 4.
    const qsizetype checksumStart = contents.lastIndexOf('\n', contents.size() - 2) + 1;
    const QByteArrayView body = QByteArrayView(contents).first(checksumStart);
    const QByteArrayView last = QByteArrayView(contents).sliced(checksumStart, contents.size() - checksumStart - 1);
    if (!last.startsWith(checksumLabel) || last.sliced(checksumLabel.size()) != QByteArrayView(checksumOf(body)))
        return std::nullopt;

    qsizetype at = header.size();
    const auto nextLine = [&]() -> std::optional<QByteArrayView> {
        const qsizetype end = body.indexOf('\n', at);
        if (end < 0)
            return std::nullopt;
        const QByteArrayView line = body.sliced(at, end - at);
        at = end + 1;
        return line;
    };
    const auto rootLine = nextLine();
    if (!rootLine || !rootLine->startsWith(rootLabel) ||
        rootLine->sliced(rootLabel.size()) != QByteArrayView(QUrl::toPercentEncoding(root)))
        return std::nullopt;
    IndexEntries entries;
    while (at < body.size()) {
        const auto line = nextLine();
        // The count is tested before inserting, so the result holds at most maximumEntries.
        if (!line || entries.size() >= maximumEntries)
            return std::nullopt;
        auto entry = decodeLine(*line);
        // encode() writes an id once, so a second line for the same id means the contents are not
        // its work.
        if (!entry || entries.contains(entry->first))
            return std::nullopt;
        entries.insert(entry->first, entry->second);
    }
    return entries;
}

IndexEntries StoreIndex::read(const QString& path, const QString& root) {
    auto file = readWholeFile(path, maximumFileSize);
    if (!file)
        return {};
    return decode(file->contents, root).value_or(IndexEntries());
}

bool StoreIndex::write(const QString& path, const QByteArray& encoded) {
    try {
        // The cache folder may not exist yet, so it is made before the file is written into it.
        makeDirectory(QFileInfo(path).absolutePath());
        writeFileAtomically(path, encoded, signatureOf(path), path);
        return true;
    } catch (const CalendarStoreError&) {
        // Another run wrote it meanwhile, or the cache folder cannot be written: the index is
        // only a shortcut, and the next read writes it again.
        return false;
    }
}

} // namespace orvo::platform::calendarstore
