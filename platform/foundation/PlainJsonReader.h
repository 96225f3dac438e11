#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

namespace orvo::platform {

// A forward reader of JSON text for the hot paths that read large answers straight into
// records, without building a QJsonDocument first.
//
// It reads only the plain forms: well-formed UTF-8, the usual escapes, integers and decimal
// fractions without exponent, nesting a few levels deep. Whatever else it meets (malformed
// text, but also forms the general parser accepts, such as raw control characters, a byte
// order mark or an exponent) makes it give up: every read from then on fails, and `failed`
// is true. The caller then reads the same bytes with the general parser, which gives the
// answer or the error. So whenever this reader succeeds, the general parser would have read
// the same values.
class PlainJsonReader {
public:
    explicit PlainJsonReader(QByteArrayView bytes)
        : next_(bytes.data()), end_(next_ + bytes.size()) {}

    bool failed() const { return failed_; }
    // Gives up from the caller's side, for a value of a type it does not expect.
    void giveUp() { failed_ = true; }

    // An object follows: its '{' is read.
    bool beginObject();
    // The next member of the object begun last, its key in `key` (raw bytes, without quotes)
    // and the reader before its value; false at the object's end. A key with an escape
    // gives up.
    bool nextMember(QByteArrayView& key);

    // An array follows: its '[' is read.
    bool beginArray();
    // Whether another item of the array begun last follows (the reader is then before it);
    // false at the array's end.
    bool nextItem();

    // Whether the next value is null; reads it if so.
    bool readNull();
    bool readString(QString& text);
    bool readBool(bool& flag);
    // An integer without fraction or exponent, of at most 18 digits.
    bool readInteger(qint64& number);
    // Reads any plain value, checking it as it goes.
    bool skipValue();
    // Nothing but white space is left.
    bool finish();

private:
    static constexpr int maxSkippedDepth = 64;

    bool fail();
    void skipSpace();
    bool consume(char expected);
    bool scanString(const char*& contentEnd, bool& hasEscapes);
    bool skipNumber();
    bool skipLiteral(const char* literal, qsizetype length);
    bool skipValue(int depth);
    bool separate(bool& first, char closing);
    QString text(QByteArrayView utf8);

    // Short texts recur all over an answer (zone names, answers, the same attendees): the
    // reader hands out one shared QString for each instead of a new one every time.
    struct RecentText {
        QByteArrayView utf8;
        QString text;
    };
    static constexpr qsizetype maxSharedTextSize = 48;
    std::array<RecentText, 256> recentTexts_;

    const char* next_;
    const char* end_;
    bool failed_ = false;
    // One per open object or array: whether its first member or item is still to come.
    // Nesting deeper than this gives up.
    static constexpr int maxDepth = 16;
    bool first_[maxDepth] = {};
    int depth_ = 0;
};

} // namespace orvo::platform
