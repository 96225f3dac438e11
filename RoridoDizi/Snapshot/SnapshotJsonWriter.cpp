/*
 * Appends JSON to one byte buffer as the calls arrive, with a single flag deciding whether a comma
 * goes before the next element. Opening a container clears the flag, and finishing a value or
 * container sets it, which is enough at every depth because a container just closed is itself an
 * element of the one around it. Nesting is not checked, so the caller must pair each begin with
 * its end.
 */
#include "RoridoDizi/Snapshot/SnapshotJsonWriter.h"

#include "RoridoDizi/Snapshot/InternetDateTime.h"
#include "RoridoDizi/Snapshot/SnapshotEncodingError.h"

namespace orvo::core {

void SnapshotJsonWriter::separate() {
    if (needsComma_)
        bytes_ += ',';
}

// Leaves the comma flag as it is; each caller sets it after writing the value or opening bracket
// that follows.
void SnapshotJsonWriter::key(QStringView name) {
    separate();
    string(name.toString());
    bytes_ += ':';
}

void SnapshotJsonWriter::beginObject() {
    separate();
    bytes_ += '{';
    needsComma_ = false;
}

void SnapshotJsonWriter::beginObjectMember(QStringView name) {
    key(name);
    bytes_ += '{';
    needsComma_ = false;
}

void SnapshotJsonWriter::endObject() {
    bytes_ += '}';
    needsComma_ = true;
}

void SnapshotJsonWriter::beginArray(QStringView name) {
    key(name);
    bytes_ += '[';
    needsComma_ = false;
}

// An item has no key, so it opens like a plain object and is closed with endObject.
void SnapshotJsonWriter::beginArrayItem() {
    beginObject();
}

void SnapshotJsonWriter::endArray() {
    bytes_ += ']';
    needsComma_ = true;
}

void SnapshotJsonWriter::member(QStringView name, const QString& value) {
    key(name);
    string(value);
    needsComma_ = true;
}

void SnapshotJsonWriter::member(QStringView name, bool value) {
    key(name);
    bytes_ += value ? "true" : "false";
    needsComma_ = true;
}

void SnapshotJsonWriter::member(QStringView name, std::int64_t value) {
    key(name);
    bytes_ += QByteArray::number(static_cast<qlonglong>(value));
    needsComma_ = true;
}

// The text is made before anything is appended, so a throw leaves the buffer as it was before this
// call.
void SnapshotJsonWriter::member(QStringView name, platform::Date value) {
    const std::optional<QString> text = InternetDateTime::text(value);
    if (!text) {
        throw SnapshotEncodingError(
            QStringLiteral("The date %1 cannot be stored.").arg(value.secondsSince1970()));
    }
    member(name, *text);
}

// Copies runs of well-formed text through UTF-8 and breaks them only at lone surrogates. The loop
// goes one step past the last character so that the final run is written too.
void SnapshotJsonWriter::string(const QString& text) {
    bytes_ += '"';
    qsizetype runStart = 0;
    for (qsizetype index = 0; index <= text.size(); ++index) {
        const bool atEnd = index == text.size();
        const char16_t unit = atEnd ? 0 : text[index].unicode();
        // A surrogate counts as paired from either half, so both halves stay in the same run and
        // are converted together.
        const bool paired =
            !atEnd && ((QChar::isHighSurrogate(unit) && index + 1 < text.size() &&
                        QChar::isLowSurrogate(text[index + 1].unicode())) ||
                       (QChar::isLowSurrogate(unit) && index > 0 &&
                        QChar::isHighSurrogate(text[index - 1].unicode())));
        if (!atEnd && (!QChar::isSurrogate(unit) || paired))
            continue;
        appendEscaped(QStringView(text).mid(runStart, index - runStart).toUtf8());
        // A lone surrogate has no UTF-8 form; its escape keeps the text as it was.
        if (!atEnd)
            bytes_ += "\\u" + QByteArray::number(unit, 16);
        runStart = index + 1;
    }
    bytes_ += '"';
}

void SnapshotJsonWriter::appendEscaped(const QByteArray& utf8) {
    for (const char byte : utf8) {
        // Unsigned, so that the bytes of multi-byte UTF-8 characters, 0x80 and above, are not
        // taken for control characters where char is signed.
        const auto unit = static_cast<unsigned char>(byte);
        switch (unit) {
        case '"':
            bytes_ += "\\\"";
            break;
        case '\\':
            bytes_ += "\\\\";
            break;
        case '/':
            bytes_ += "\\/";
            break;
        case '\b':
            bytes_ += "\\b";
            break;
        case '\f':
            bytes_ += "\\f";
            break;
        case '\n':
            bytes_ += "\\n";
            break;
        case '\r':
            bytes_ += "\\r";
            break;
        case '\t':
            bytes_ += "\\t";
            break;
        default:
            if (unit < 0x20)
                bytes_ += QByteArray("\\u00") + QByteArray::number(unit, 16).rightJustified(2, '0');
            else
                bytes_ += byte;
        }
    }
}

} // namespace orvo::core
