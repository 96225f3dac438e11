/*
 * Builds JSON text in one growing byte buffer, where the buffer's size is the room available and
 * used_ marks the end of what is written. Each public call appends its own piece, and a single
 * flag, needsComma_, carries the separator state between calls, so no stack of open containers is
 * kept. The caller must therefore balance begin and end calls and give each key exactly one value;
 * nothing here checks it.
 */
#include "platform/foundation/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <utility>

namespace orvo::platform {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// The most bytes one UTF-16 unit can take once written: a "\uXXXX" escape.
constexpr qsizetype maxBytesPerUnit = 6;

char* appendUnitEscape(char* out, char16_t unit) {
    *out++ = '\\';
    *out++ = 'u';
    *out++ = hexDigits[(unit >> 12) & 0xf];
    *out++ = hexDigits[(unit >> 8) & 0xf];
    *out++ = hexDigits[(unit >> 4) & 0xf];
    *out++ = hexDigits[unit & 0xf];
    return out;
}

char* appendAsciiEscape(char* out, char16_t unit) {
    *out++ = '\\';
    switch (unit) {
    case u'"':
        *out++ = '"';
        break;
    case u'\\':
        *out++ = '\\';
        break;
    case u'\b':
        *out++ = 'b';
        break;
    case u'\f':
        *out++ = 'f';
        break;
    case u'\n':
        *out++ = 'n';
        break;
    case u'\r':
        *out++ = 'r';
        break;
    case u'\t':
        *out++ = 't';
        break;
    default:
        return appendUnitEscape(out - 1, unit);
    }
    return out;
}

bool needsEscape(char16_t unit) {
    return unit < 0x20 || unit == u'"' || unit == u'\\';
}

} // namespace

JsonWriter::JsonWriter(qsizetype expectedSize) {
    buffer_.resize(std::max<qsizetype>(expectedSize, 64));
}

// Doubling keeps many small appends from copying the buffer each time. With 64 bytes of room, 60
// used and 10 wanted, the new size is max(128, 70) = 128. A large request wins over doubling,
// which also covers the empty buffer left by take().
void JsonWriter::reserveMore(qsizetype count) {
    if (used_ + count <= buffer_.size())
        return;
    buffer_.resize(std::max(buffer_.size() * 2, used_ + count));
}

void JsonWriter::appendRaw(QByteArrayView bytes) {
    reserveMore(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer_.data() + used_);
    used_ += bytes.size();
}

// The flag is set after a finished value or a closed container, and cleared after an opening
// bracket and after a key, so a member's value follows its colon directly.
void JsonWriter::beforeValue() {
    if (needsComma_)
        appendRaw(",");
}

void JsonWriter::beginObject() {
    beforeValue();
    appendRaw("{");
    needsComma_ = false;
}

void JsonWriter::endObject() {
    appendRaw("}");
    needsComma_ = true;
}

void JsonWriter::beginArray() {
    beforeValue();
    appendRaw("[");
    needsComma_ = false;
}

void JsonWriter::endArray() {
    appendRaw("]");
    needsComma_ = true;
}

void JsonWriter::key(QStringView name) {
    beforeValue();
    appendString(name);
    appendRaw(":");
    needsComma_ = false;
}

void JsonWriter::value(QStringView text) {
    beforeValue();
    appendString(text);
    needsComma_ = true;
}

void JsonWriter::boolean(bool flag) {
    beforeValue();
    appendRaw(flag ? QByteArrayView("true") : QByteArrayView("false"));
    needsComma_ = true;
}

void JsonWriter::value(qint64 number) {
    beforeValue();
    appendRaw(QByteArray::number(number));
    needsComma_ = true;
}

void JsonWriter::value(double number) {
    // Qt's choice between the integer and the shortest form has edge cases of its own (a
    // negative zero, the ends of the 64-bit range); a file holds only a few numbers, so Qt
    // writes them itself.
    const QByteArray written = QJsonDocument(QJsonArray{number}).toJson(QJsonDocument::Compact);
    beforeValue();
    // Drops the brackets of the one-item array: "[1.5]" is 5 bytes, and the 3 from index 1 are
    // "1.5".
    appendRaw(QByteArrayView(written).sliced(1, written.size() - 2));
    needsComma_ = true;
}

void JsonWriter::appendString(QStringView text) {
    // Reserving the worst case once, plus two quotes, lets the loop below write through a bare
    // pointer without checking room.
    reserveMore(2 + text.size() * maxBytesPerUnit);
    // Taken after the reservation, because a resize may move the buffer.
    char* out = buffer_.data() + used_;
    *out++ = '"';
    const char16_t* unit = text.utf16();
    const char16_t* const end = unit + text.size();
    while (unit != end) {
        const char16_t current = *unit++;
        if (current < 0x80) {
            if (needsEscape(current))
                out = appendAsciiEscape(out, current);
            else
                *out++ = static_cast<char>(current);
        } else if (current < 0x800) {
            *out++ = static_cast<char>(0xc0 | (current >> 6));
            *out++ = static_cast<char>(0x80 | (current & 0x3f));
        } else if (QChar::isHighSurrogate(current) && unit != end && QChar::isLowSurrogate(*unit)) {
            // Consumes the second unit too. The pair D83D DE00 is U+1F600 and is written as F0 9F
            // 98 80.
            const char32_t point = QChar::surrogateToUcs4(current, *unit++);
            *out++ = static_cast<char>(0xf0 | (point >> 18));
            *out++ = static_cast<char>(0x80 | ((point >> 12) & 0x3f));
            *out++ = static_cast<char>(0x80 | ((point >> 6) & 0x3f));
            *out++ = static_cast<char>(0x80 | (point & 0x3f));
        } else if (QChar::isSurrogate(current)) {
            // A lone surrogate has no UTF-8 form; its escape keeps the text as it was.
            out = appendUnitEscape(out, current);
        } else {
            *out++ = static_cast<char>(0xe0 | (current >> 12));
            *out++ = static_cast<char>(0x80 | ((current >> 6) & 0x3f));
            *out++ = static_cast<char>(0x80 | (current & 0x3f));
        }
    }
    *out++ = '"';
    used_ = out - buffer_.data();
}

QByteArray JsonWriter::take() {
    // Cuts off the spare room, which holds no written JSON, before the buffer is handed over.
    buffer_.truncate(used_);
    used_ = 0;
    needsComma_ = false;
    return std::exchange(buffer_, QByteArray());
}

} // namespace orvo::platform
