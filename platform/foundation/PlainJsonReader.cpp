/*
 * Reads JSON in a single forward pass, with the caller asking for each value by type instead of
 * receiving a document. next_ moves towards end_, while depth_ and first_ track the containers
 * opened by beginObject and beginArray. A caller opens a container, loops on nextMember or
 * nextItem, reads or skips one value per round, and ends with finish. The first failure sets
 * failed_, which stops the later reads. Some valid JSON fails too, such as escaped keys and
 * exponents, so failure does not prove the input malformed.
 */
#include "platform/foundation/PlainJsonReader.h"

#include <cstdint>
#include <cstring>

namespace orvo::platform {
namespace {

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

int hexValue(char character) {
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return -1;
}

bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xbf) {
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at `bytes` that starts with a byte above
// 0x7f; 0 when it is not one (overlong forms, surrogates and code points past U+10FFFF
// included).
int utf8SequenceLength(const unsigned char* bytes, const unsigned char* end) {
    // Leads 0xc0 and 0xc1 could only start overlong forms, and those from 0xf5 would pass
    // U+10FFFF; they fall through to 0, as does a stray continuation byte.
    const unsigned char lead = bytes[0];
    const auto available = end - bytes;
    if (lead >= 0xc2 && lead <= 0xdf)
        return available >= 2 && isContinuation(bytes[1]) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        // After 0xe0 a second byte below 0xa0 would encode at most U+07FF, which fits two bytes.
        const unsigned char low = lead == 0xe0 ? 0xa0 : 0x80;
        // ED A0 80 would be U+D800, the first surrogate.
        const unsigned char high = lead == 0xed ? 0x9f : 0xbf;
        return available >= 3 && isContinuation(bytes[1], low, high) && isContinuation(bytes[2])
                   ? 3
                   : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        // F0 8F BF BF would be U+FFFF, which fits three bytes.
        const unsigned char low = lead == 0xf0 ? 0x90 : 0x80;
        // F4 90 80 80 would be U+110000, one past the last code point.
        const unsigned char high = lead == 0xf4 ? 0x8f : 0xbf;
        return available >= 4 && isContinuation(bytes[1], low, high) && isContinuation(bytes[2]) &&
                       isContinuation(bytes[3])
                   ? 4
                   : 0;
    }
    return 0;
}

// Whether any of the eight bytes of `word` ends a plain run of a string: a quote, a
// backslash, a control character or a byte of a multi-byte sequence.
bool endsPlainRun(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    // XOR turns each byte sought into zero, and a zero byte sets its own high bit: 0x00 - 0x01
    // gives 0xff, and ~0x00 keeps the bit. A borrow may also mark a byte above a real match, so
    // the result tells whether there is a match, not where.
    const auto hasZeroByte = [](std::uint64_t value) { return (value - ones) & ~value & highs; };
    const std::uint64_t quotes = hasZeroByte(word ^ (ones * '"'));
    const std::uint64_t backslashes = hasZeroByte(word ^ (ones * '\\'));
    // A byte below 0x20 borrows into its high bit: 0x0a - 0x20 gives 0xea, while a space gives
    // 0x00 and stays unmarked.
    const std::uint64_t controls = (word - ones * 0x20) & ~word & highs;
    return (quotes | backslashes | controls | (word & highs)) != 0;
}

char16_t simpleEscape(char character) {
    switch (character) {
    case '"':
        return u'"';
    case '\\':
        return u'\\';
    case '/':
        return u'/';
    case 'b':
        return u'\b';
    case 'f':
        return u'\f';
    case 'n':
        return u'\n';
    case 'r':
        return u'\r';
    case 't':
        return u'\t';
    default:
        // Zero can mean "not an escape" because no short escape stands for U+0000.
        return 0;
    }
}

// The text of a string's content whose escapes were checked while scanning it.
QString unescaped(const char* begin, const char* end) {
    QString text;
    // Enough for the whole text: no UTF-8 sequence or escape yields more UTF-16 units than it has
    // bytes.
    text.reserve(end - begin);
    const char* run = begin;
    const char* next = begin;
    while (next != end) {
        if (*next != '\\') {
            ++next;
            continue;
        }
        // Cutting at a backslash never splits a character, since all bytes of a multi-byte
        // sequence are above 0x7f.
        text.append(QString::fromUtf8(run, next - run));
        if (next[1] == 'u') {
            char16_t unit = 0;
            for (int index = 2; index < 6; ++index)
                unit = static_cast<char16_t>(unit * 16 + hexValue(next[index]));
            // A lone surrogate stays as it came, as the general parser keeps it.
            text.append(QChar(unit));
            next += 6;
        } else {
            text.append(QChar(simpleEscape(next[1])));
            // Skips the escaped character too, so the second backslash of an escaped backslash
            // does not start another escape.
            next += 2;
        }
        run = next;
    }
    text.append(QString::fromUtf8(run, end - run));
    return text;
}

} // namespace

// Returns false so that callers can record the failure and leave in one statement. Nothing in
// these methods clears the flag again.
bool PlainJsonReader::fail() {
    failed_ = true;
    return false;
}

void PlainJsonReader::skipSpace() {
    while (next_ != end_ && (*next_ == ' ' || *next_ == '\n' || *next_ == '\r' || *next_ == '\t'))
        ++next_;
}

bool PlainJsonReader::consume(char expected) {
    skipSpace();
    if (next_ == end_ || *next_ != expected)
        return fail();
    ++next_;
    return true;
}

bool PlainJsonReader::beginObject() {
    if (failed_ || depth_ == maxDepth || !consume('{'))
        return fail();
    // The new level starts without a preceding item, so its first one needs no comma. The depth
    // test above keeps the index below maxDepth.
    first_[depth_++] = true;
    return true;
}

bool PlainJsonReader::beginArray() {
    if (failed_ || depth_ == maxDepth || !consume('['))
        return fail();
    first_[depth_++] = true;
    return true;
}

// Moves to the next entry of the innermost container, or closes it. False means either the end or
// a failure, and only failed_ tells them apart, so a finished loop alone does not prove the
// container was read correctly.
bool PlainJsonReader::separate(bool& first, char closing) {
    skipSpace();
    if (next_ == end_)
        return fail();
    if (*next_ == closing) {
        ++next_;
        --depth_;
        return false;
    }
    if (!first) {
        if (*next_ != ',')
            return fail();
        ++next_;
    }
    // A comma before the closing bracket is not caught here: true is returned, and the read that
    // follows fails on the bracket.
    first = false;
    return true;
}

bool PlainJsonReader::nextMember(QByteArrayView& key) {
    if (failed_ || depth_ == 0 || !separate(first_[depth_ - 1], '}'))
        return false;
    skipSpace();
    if (next_ == end_ || *next_ != '"')
        return fail();
    const char* keyStart = next_ + 1;
    const char* keyEnd = nullptr;
    bool hasEscapes = false;
    // The key is handed out as a view of the raw input bytes, so one with escapes would not show
    // its real text.
    if (!scanString(keyEnd, hasEscapes) || hasEscapes)
        return fail();
    key = QByteArrayView(keyStart, keyEnd - keyStart);
    return consume(':');
}

bool PlainJsonReader::nextItem() {
    if (failed_ || depth_ == 0)
        return false;
    return separate(first_[depth_ - 1], ']');
}

// On success next_ is past the closing quote and contentEnd is on it. Escapes are checked but not
// decoded, so a string without any can be converted straight from the input.
bool PlainJsonReader::scanString(const char*& contentEnd, bool& hasEscapes) {
    // At the opening quote.
    ++next_;
    while (next_ != end_) {
        // Eight plain bytes at a time: most of a Graph answer is ASCII text.
        while (end_ - next_ >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, next_, sizeof word);
            if (endsPlainRun(word))
                break;
            next_ += 8;
        }
        // The eight-byte steps can land exactly on the end, where there is no byte left to read.
        if (next_ == end_)
            break;
        const auto byte = static_cast<unsigned char>(*next_);
        if (byte == '"') {
            contentEnd = next_++;
            return true;
        }
        if (byte == '\\') {
            hasEscapes = true;
            if (end_ - next_ < 2)
                return fail();
            if (next_[1] == 'u') {
                if (end_ - next_ < 6)
                    return fail();
                for (int index = 2; index < 6; ++index) {
                    if (hexValue(next_[index]) < 0)
                        return fail();
                }
                next_ += 6;
            } else if (simpleEscape(next_[1]) != 0) {
                next_ += 2;
            } else {
                return fail();
            }
        } else if (byte < 0x20) {
            return fail();
        } else if (byte < 0x80) {
            ++next_;
        } else {
            const int length = utf8SequenceLength(reinterpret_cast<const unsigned char*>(next_),
                                                  reinterpret_cast<const unsigned char*>(end_));
            if (length == 0)
                return fail();
            next_ += length;
        }
    }
    return fail();
}

// A mismatch is not a failure, unlike in the other reads: the caller can try null first and then
// read the value by its type.
bool PlainJsonReader::readNull() {
    if (failed_)
        return false;
    skipSpace();
    if (end_ - next_ >= 4 && std::memcmp(next_, "null", 4) == 0) {
        next_ += 4;
        return true;
    }
    return false;
}

bool PlainJsonReader::readString(QString& text) {
    if (failed_)
        return false;
    skipSpace();
    if (next_ == end_ || *next_ != '"')
        return fail();
    const char* contentStart = next_ + 1;
    const char* contentEnd = nullptr;
    bool hasEscapes = false;
    if (!scanString(contentEnd, hasEscapes))
        return false;
    // The parameter hides the method of the same name, hence this->.
    text = hasEscapes ? unescaped(contentStart, contentEnd)
                      : this->text(QByteArrayView(contentStart, contentEnd - contentStart));
    return true;
}

QString PlainJsonReader::text(QByteArrayView utf8) {
    if (utf8.size() > maxSharedTextSize)
        return QString::fromUtf8(utf8);
    // FNV-1a, folded to a slot.
    std::uint32_t hash = 2'166'136'261u;
    for (const char byte : utf8)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16'777'619u;
    // Repeated short texts share one QString instead of being decoded again. Two texts may fall
    // into the same slot; the comparison below notices it, and the newer one replaces the older.
    RecentText& recent = recentTexts_[(hash ^ (hash >> 16)) % recentTexts_.size()];
    // The null test tells an unused slot from a stored empty text, which would compare equal.
    if (recent.utf8.data() == nullptr || recent.utf8 != utf8)
        recent = {utf8, QString::fromUtf8(utf8)};
    return recent.text;
}

bool PlainJsonReader::readBool(bool& flag) {
    if (failed_)
        return false;
    skipSpace();
    if (end_ - next_ >= 4 && std::memcmp(next_, "true", 4) == 0) {
        next_ += 4;
        flag = true;
        return true;
    }
    if (end_ - next_ >= 5 && std::memcmp(next_, "false", 5) == 0) {
        next_ += 5;
        flag = false;
        return true;
    }
    return fail();
}

bool PlainJsonReader::readInteger(qint64& number) {
    if (failed_)
        return false;
    skipSpace();
    const bool negative = next_ != end_ && *next_ == '-';
    const char* digits = negative ? next_ + 1 : next_;
    const char* after = digits;
    qint64 value = 0;
    // Eighteen digits stay below 10^18, so the sum cannot overflow a qint64. A nineteenth digit is
    // left at after, and the check below refuses it.
    while (after != end_ && isDigit(*after) && after - digits < 18)
        value = value * 10 + (*after++ - '0');
    const qsizetype count = after - digits;
    // No digits, a leading zero, more than 18 digits, a negative zero, or a fraction or an
    // exponent: the general reader decides.
    if (count == 0 || (count > 1 && *digits == '0') || (negative && value == 0) ||
        (after != end_ && (isDigit(*after) || *after == '.' || *after == 'e' || *after == 'E')))
        return fail();
    next_ = after;
    number = negative ? -value : value;
    return true;
}

// Needs at least one byte left, which skipValue has checked. The limits refuse numbers such as
// "007" and "1e5" even though the value is thrown away.
bool PlainJsonReader::skipNumber() {
    if (*next_ == '-')
        ++next_;
    const char* digits = next_;
    while (next_ != end_ && isDigit(*next_))
        ++next_;
    const qsizetype count = next_ - digits;
    if (count == 0 || count > 18 || (count > 1 && *digits == '0'))
        return fail();
    if (next_ != end_ && *next_ == '.') {
        const char* fraction = ++next_;
        while (next_ != end_ && isDigit(*next_))
            ++next_;
        if (next_ == fraction || next_ - fraction > 30)
            return fail();
    }
    if (next_ != end_ && (*next_ == 'e' || *next_ == 'E'))
        return fail();
    return true;
}

bool PlainJsonReader::skipLiteral(const char* literal, qsizetype length) {
    if (end_ - next_ < length || std::memcmp(next_, literal, static_cast<std::size_t>(length)) != 0)
        return fail();
    next_ += length;
    return true;
}

bool PlainJsonReader::skipValue() {
    // Counting starts at the current depth, so containers already open use up part of
    // maxSkippedDepth.
    return !failed_ && skipValue(depth_);
}

bool PlainJsonReader::skipValue(int depth) {
    skipSpace();
    if (next_ == end_)
        return fail();
    switch (*next_) {
    case '{':
    case '[': {
        const char closing = *next_ == '{' ? '}' : ']';
        // Each nested container is one more recursive call, so this limit also bounds the call
        // stack.
        if (depth >= maxSkippedDepth)
            return fail();
        ++next_;
        // Keeps its own first flag and leaves depth_ and first_ alone, so the caller's container
        // is unchanged after the skip.
        for (bool first = true;; first = false) {
            skipSpace();
            if (next_ == end_)
                return fail();
            if (*next_ == closing) {
                ++next_;
                return true;
            }
            if (!first && !consume(','))
                return false;
            if (closing == '}') {
                skipSpace();
                const char* keyEnd = nullptr;
                bool hasEscapes = false;
                // Escapes are accepted in this key, unlike in nextMember, because nobody gets to
                // see it.
                if (next_ == end_ || *next_ != '"' || !scanString(keyEnd, hasEscapes) ||
                    !consume(':'))
                    return fail();
            }
            // In "[1,]" this call meets the bracket after the comma and fails in the default case.
            if (!skipValue(depth + 1))
                return false;
        }
    }
    case '"': {
        const char* contentEnd = nullptr;
        bool hasEscapes = false;
        return scanString(contentEnd, hasEscapes);
    }
    case 't':
        return skipLiteral("true", 4);
    case 'f':
        return skipLiteral("false", 5);
    case 'n':
        return skipLiteral("null", 4);
    default:
        if (*next_ == '-' || isDigit(*next_))
            return skipNumber();
        return fail();
    }
}

// Confirms that every container was closed and that only white space follows. It is also where a
// failure that merely ended a loop early comes to light.
bool PlainJsonReader::finish() {
    if (failed_ || depth_ != 0)
        return fail();
    skipSpace();
    return next_ == end_ || fail();
}

} // namespace orvo::platform
