#pragma once

#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace orvo::core {

// Writes the snapshot files' JSON by hand, because the form is fixed byte for byte: compact,
// members in the order the caller writes them (ascending keys), "/" written as "\/", control
// characters and lone surrogates escaped, everything else as UTF-8. The caller adds members in key order.
class SnapshotJsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray(QStringView key);
    void beginArrayItem();
    void endArray();
    void beginObjectMember(QStringView key);

    void member(QStringView key, const QString& value);
    void member(QStringView key, bool value);
    void member(QStringView key, std::int64_t value);
    // Throws SnapshotEncodingError when the instant has no date text.
    void member(QStringView key, platform::Date value);

    QByteArray bytes() const { return bytes_; }

private:
    void separate();
    void key(QStringView name);
    void string(const QString& text);
    void appendEscaped(const QByteArray& utf8);

    QByteArray bytes_;
    bool needsComma_ = false;
};

} // namespace orvo::core
