#pragma once

// Reading and writing helpers shared by the Graph records: a required member must be there
// with its type; an optional one may be missing or null; anything of the wrong type fails the
// whole record, and absent optional fields are left out of written JSON.

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace orvo::core::graphrecord {

// The value as an object; the error names `key` ("the record" for a top-level value).
inline QJsonObject objectOf(const QJsonValue& value, QStringView key = u"record") {
    return platform::json::valueAs<QJsonObject>(value, key);
}

template <typename Record> Record requiredRecord(const QJsonObject& object, QStringView key) {
    return Record::fromJson(platform::json::requiredMember<QJsonObject>(object, key));
}

template <typename Record>
std::optional<Record> optionalRecord(const QJsonObject& object, QStringView key) {
    const auto member = platform::json::optionalMember<QJsonObject>(object, key);
    return member ? std::optional(Record::fromJson(*member)) : std::nullopt;
}

template <typename Record> std::vector<Record> recordsOf(const QJsonArray& array, QStringView key) {
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(array.size()));
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QString itemKey = key.toString() + u'[' + QString::number(index) + u']';
        records.push_back(Record::fromJson(objectOf(array.at(index), itemKey)));
    }
    return records;
}

template <typename Record>
std::optional<std::vector<Record>> optionalRecords(const QJsonObject& object, QStringView key) {
    const auto array = platform::json::optionalMember<QJsonArray>(object, key);
    return array ? std::optional(recordsOf<Record>(*array, key)) : std::nullopt;
}

inline void insertIfPresent(QJsonObject& object, const QString& key,
                            const std::optional<QString>& value) {
    if (value)
        object.insert(key, *value);
}

inline void insertIfPresent(QJsonObject& object, const QString& key,
                            const std::optional<bool>& value) {
    if (value)
        object.insert(key, *value);
}

inline void insertIfPresent(QJsonObject& object, const QString& key,
                            const std::optional<qint64>& value) {
    if (value)
        object.insert(key, *value);
}

template <typename Record>
void insertRecordIfPresent(QJsonObject& object, const QString& key,
                           const std::optional<Record>& record) {
    if (record)
        object.insert(key, record->toJson());
}

template <typename Record> QJsonArray arrayOf(const std::vector<Record>& records) {
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return array;
}

// The same for records written straight as bytes: the caller goes through the members in
// ascending key order, as a QJsonObject would hold them.
inline void writeIfPresent(platform::JsonWriter& writer, QStringView key,
                           const std::optional<QString>& value) {
    if (value) {
        writer.key(key);
        writer.value(*value);
    }
}

inline void writeIfPresent(platform::JsonWriter& writer, QStringView key,
                           const std::optional<bool>& value) {
    if (value) {
        writer.key(key);
        writer.value(*value);
    }
}

inline void writeIfPresent(platform::JsonWriter& writer, QStringView key,
                           const std::optional<qint64>& value) {
    if (value) {
        writer.key(key);
        writer.value(*value);
    }
}

template <typename Record>
void writeRecordIfPresent(platform::JsonWriter& writer, QStringView key,
                          const std::optional<Record>& record) {
    if (record) {
        writer.key(key);
        record->write(writer);
    }
}

} // namespace orvo::core::graphrecord
