#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <concepts>

namespace orvo::platform {

// Compact JSON written straight into bytes, in exactly the form QJsonDocument::toJson(Compact)
// gives the same values, without building the document first: texts as UTF-8 with only '"',
// '\\' and control characters escaped (and a lone surrogate as "\uXXXX"), numbers as Qt
// writes them. Qt sorts an object's members by key; a caller that wants the same bytes writes
// them in that order (ascending UTF-16 code units).
class JsonWriter {
public:
    explicit JsonWriter(qsizetype expectedSize = 0);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next value is this member's.
    void key(QStringView name);

    void value(QStringView text);
    // Only a real bool: a text literal would otherwise turn into one.
    void value(std::same_as<bool> auto flag) { boolean(flag); }
    void value(qint64 number);
    // A whole number that fits 64 bits is written as one, anything else in the shortest form
    // that reads back the same; infinities and NaN as null.
    void value(double number);

    // The bytes written so far; the writer is empty afterwards.
    QByteArray take();

private:
    void boolean(bool flag);
    void beforeValue();
    void reserveMore(qsizetype count);
    void appendRaw(QByteArrayView bytes);
    void appendString(QStringView text);

    QByteArray buffer_;
    qsizetype used_ = 0;
    bool needsComma_ = false;
};

} // namespace orvo::platform
