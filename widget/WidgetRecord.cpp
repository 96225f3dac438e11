/*
 * Converts between the widgets file and the list of records. Reading goes from the file's bytes
 * through decode to recordOf for each entry and configurationOf for its choices; writing goes
 * through objectOf and encode to an atomic file write. Failure has two levels: a bad document
 * gives no list at all, while a bad entry is left out and the rest are kept. The host relies on
 * the difference between no list and an empty one to know whether it may write over the file.
 */
#include "widget/WidgetRecord.h"

#include "platform/calendarstore/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>

namespace orvo::widget {
namespace {

namespace files = platform::calendarstore;

constexpr int maxIdLength = 200;
// A longer list is refused, not shortened, and takes its widget with it, since a cut list would
// show a different choice from the stored one.
constexpr int maxChosenIds = 200;
// Positions beyond any screen are refused rather than clamped later from absurd values.
constexpr double maxCoordinate = 100'000;

// Text that reads back the same once written as UTF-8: no unpaired surrogates.
bool isPlainText(const QString& text, qsizetype maxLength) {
    // The length counts UTF-16 units, so a character outside the basic plane, such as an emoji,
    // counts as two or more.
    return text.size() <= maxLength && text.isValidUtf16();
}

std::optional<int> coordinate(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is checked before rounding so that the result fits an int. The limit itself is
    // accepted.
    if (!std::isfinite(number) || std::fabs(number) > maxCoordinate)
        return std::nullopt;
    // Halves round away from zero: 12.5 becomes 13 and -12.5 becomes -13.
    return static_cast<int>(std::lround(number));
}

// No result means the configuration is malformed and the widget is to be dropped; a missing or
// null one is valid and gives the defaults.
std::optional<WidgetConfiguration> configurationOf(const QJsonValue& value) {
    WidgetConfiguration configuration;
    if (value.isUndefined() || value.isNull())
        return configuration;
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue ids = object.value(QStringLiteral("ids"));
    if (ids.isArray()) {
        const QJsonArray list = ids.toArray();
        if (list.size() > maxChosenIds)
            return std::nullopt;
        // Set before the loop so that an empty array stays an empty list, distinct from none, and
        // is written back as an array.
        configuration.ids.emplace();
        for (const QJsonValue& id : list) {
            if (!id.isString() || !isPlainText(id.toString(), maxIdLength))
                return std::nullopt;
            configuration.ids->append(id.toString());
        }
    } else if (!ids.isUndefined() && !ids.isNull()) {
        return std::nullopt;
    }
    const QJsonValue allDay = object.value(QStringLiteral("allDayEvents"));
    // Unlike the identifiers, an explicit null is refused here; only a missing field keeps the
    // default of true.
    if (allDay.isBool())
        configuration.allDayEvents = allDay.toBool();
    else if (!allDay.isUndefined())
        return std::nullopt;
    return configuration;
}

// The identifier, kind, size and configuration must be valid or the entry is refused. A bad screen
// name or position merely leaves that field unset, so the widget survives and can be placed anew.
std::optional<WidgetRecord> recordOf(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    WidgetRecord record;
    // A value that is not a string reads as empty text, which the next check refuses, so no
    // separate type test is needed. The kind and family below depend on the same behaviour.
    record.id = object.value(QStringLiteral("id")).toString();
    if (record.id.isEmpty() || !isPlainText(record.id, maxIdLength))
        return std::nullopt;
    const std::optional<WidgetKind> kind =
        widgetKindFromRaw(object.value(QStringLiteral("kind")).toString());
    const std::optional<WidgetFamily> family =
        widgetFamilyFromRaw(object.value(QStringLiteral("family")).toString());
    if (!kind || !family)
        return std::nullopt;
    record.kind = *kind;
    // Folded here, so a widget read as extra large is written back as large on the next save.
    record.family = *family == WidgetFamily::extraLarge ? WidgetFamily::large : *family;
    const QJsonValue screen = object.value(QStringLiteral("screen"));
    if (screen.isString() && isPlainText(screen.toString(), maxIdLength))
        record.screen = screen.toString();
    const QJsonValue position = object.value(QStringLiteral("position"));
    if (position.isObject()) {
        const std::optional<int> x = coordinate(position.toObject().value(QStringLiteral("x")));
        const std::optional<int> y = coordinate(position.toObject().value(QStringLiteral("y")));
        // Both coordinates must hold: a valid x with an unusable y leaves the position unset.
        if (x && y)
            record.position = QPoint(*x, *y);
    }
    const std::optional<WidgetConfiguration> configuration =
        configurationOf(object.value(QStringLiteral("configuration")));
    if (!configuration)
        return std::nullopt;
    record.configuration = *configuration;
    return record;
}

QJsonObject objectOf(const WidgetRecord& record) {
    QJsonObject object{{QStringLiteral("id"), record.id},
                       {QStringLiteral("kind"), rawValue(record.kind)},
                       {QStringLiteral("family"), rawValue(record.family)},
                       {QStringLiteral("screen"), record.screen}};
    if (record.position) {
        object.insert(QStringLiteral("position"),
                      QJsonObject{{QStringLiteral("x"), record.position->x()},
                                  {QStringLiteral("y"), record.position->y()}});
    }
    QJsonObject configuration{{QStringLiteral("allDayEvents"), record.configuration.allDayEvents}};
    // Left out when there is no choice, so that none reads back as none and not as an empty list.
    if (record.configuration.ids)
        configuration.insert(QStringLiteral("ids"),
                             QJsonArray::fromStringList(*record.configuration.ids));
    object.insert(QStringLiteral("configuration"), configuration);
    return object;
}

} // namespace

QString WidgetRecords::standardPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/com.mavelin.orvo.agenda/widgets.json");
}

std::optional<std::vector<WidgetRecord>> WidgetRecords::decode(const QByteArray& bytes) {
    // Checked here as well as in read, because decode can be given bytes that did not come through
    // it.
    if (bytes.size() > maxFileSize)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue widgets = document.object().value(QStringLiteral("widgets"));
    if (!widgets.isArray())
        return std::nullopt;
    std::vector<WidgetRecord> records;
    for (const QJsonValue& value : widgets.toArray()) {
        // The limit counts kept records, not entries: with 25 entries of which the first 5 are
        // invalid, the other 20 are all kept.
        if (records.size() == maxWidgets)
            break;
        std::optional<WidgetRecord> record = recordOf(value);
        // The first record with an identifier wins and later ones are dropped, because the host
        // looks widgets up by identifier. The scan is short, as the list holds at most maxWidgets.
        const bool duplicate =
            record && std::any_of(records.begin(), records.end(),
                                  [&](const WidgetRecord& kept) { return kept.id == record->id; });
        if (record && !duplicate)
            records.push_back(std::move(*record));
    }
    return records;
}

QByteArray WidgetRecords::encode(const std::vector<WidgetRecord>& records) {
    QJsonArray widgets;
    for (const WidgetRecord& record : records)
        widgets.append(objectOf(record));
    return QJsonDocument(QJsonObject{{QStringLiteral("widgets"), widgets}})
        .toJson(QJsonDocument::Indented);
}

std::optional<std::vector<WidgetRecord>> WidgetRecords::read(const QString& path) {
    // Tested first because a failed read alone would not tell a first run, which may start a new
    // file, from a file that exists but cannot be read.
    if (!QFileInfo::exists(path))
        return std::vector<WidgetRecord>{};
    const std::optional<files::ReadFile> file = files::readWholeFile(path, maxFileSize);
    if (!file)
        return std::nullopt;
    return decode(file->contents);
}

void WidgetRecords::write(const QString& path, const std::vector<WidgetRecord>& records) {
    // The folder comes first: the temporary file needs it, and on a first run it may not exist
    // yet.
    files::makeDirectory(QFileInfo(path).absolutePath());
    files::writeFileAtomically(path, encode(records), files::signatureOf(path), path);
}

} // namespace orvo::widget
