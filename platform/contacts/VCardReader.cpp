/*
 * Turns the bytes of a vCard file into contacts. Folded lines are joined first, then each line is
 * parsed into name, parameters and value, and a builder gathers the properties of the card being
 * read. The reader tracks nesting and drops a card whole when one of its lines cannot be parsed or
 * another card opens inside it. A property whose value is unusable, such as an impossible
 * birthday, is left out without losing the card.
 */
#include "platform/contacts/VCardReader.h"

#include <QDate>
#include <QList>

#include <optional>

namespace orvo::platform::contacts {

namespace {

// One line of a card: `[group.]NAME *(;PARAM[=VALUE]) : VALUE`, name and parameter keys
// upper-cased.
struct ContentLine {
    QByteArray name;
    QList<std::pair<QByteArray, QByteArray>> parameters;
    QByteArray value;

    std::optional<QByteArray> parameter(const QByteArray& key) const {
        for (const auto& [k, v] : parameters)
            if (k == key)
                return v;
        return std::nullopt;
    }
    // A bare parameter of version 2.1 ("PHOTO;BASE64:") or a value of the named one.
    bool hasParameterValue(const QByteArray& key, const QByteArray& wanted) const {
        for (const auto& [k, v] : parameters)
            if ((k == key || k.isEmpty()) && v.compare(wanted, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Splits off the group and checks what is left; none for a name that is not one.
std::optional<QByteArray> propertyName(const QByteArray& raw) {
    // The last dot ends the group: `item1.EMAIL` gives `EMAIL`. The characters of the group are
    // checked as well, so a blank in it refuses the whole name.
    const qsizetype dot = raw.lastIndexOf('.');
    const QByteArray name = dot < 0 ? raw : raw.mid(dot + 1);
    if (name.isEmpty())
        return std::nullopt;
    for (const char c : raw)
        if (!isNameCharacter(c) && c != '.')
            return std::nullopt;
    return name.toUpper();
}

// `TEL;TYPE=home:123` gives the name `TEL`, the parameter `TYPE` with `home`, and the value `123`.
// A line without a colon to end its name and parameters gives none, which makes `read` drop the
// card.
std::optional<ContentLine> parseLine(const QByteArray& line) {
    ContentLine parsed;
    qsizetype i = 0;
    while (i < line.size() && line[i] != ';' && line[i] != ':')
        ++i;
    if (i == line.size())
        return std::nullopt;
    const auto name = propertyName(line.left(i));
    if (!name)
        return std::nullopt;
    parsed.name = *name;
    // Each round starts on a semicolon and stops on the next semicolon or on the colon. Running
    // off the end returns below, so `line[i]` is in range whenever this is tested.
    while (line[i] == ';') {
        ++i;
        QByteArray key;
        QByteArray value;
        bool inQuotes = false;
        bool afterEquals = false;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                // The quotes themselves are dropped, and separators between them count as text.
                inQuotes = !inQuotes;
                continue;
            }
            if (!inQuotes && (c == ';' || c == ':'))
                break;
            // Only the first equals sign parts key from value; `X=a=b` gives the key `X` and the
            // value `a=b`.
            if (!afterEquals && c == '=') {
                afterEquals = true;
                continue;
            }
            (afterEquals ? value : key).append(c);
        }
        // An unclosed quote swallows the colon and runs to the end of the line, so it is refused
        // here too.
        if (i == line.size() || inQuotes)
            return std::nullopt;
        // A bare parameter ("BASE64", "JPEG") is a value without a key.
        if (afterEquals)
            parsed.parameters.append({key.trimmed().toUpper(), value.trimmed()});
        else
            parsed.parameters.append({QByteArray(), key.trimmed()});
    }
    parsed.value = line.mid(i + 1);
    return parsed;
}

// Splits at the semicolons that are not escaped.
QList<QByteArray> components(const QByteArray& value) {
    // There is at least one part, even for an empty value.
    QList<QByteArray> parts{QByteArray()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // The escape is copied as it stands, for unescapedText to undo later: `a\;b;c` splits into
        // `a\;b` and `c`. Undoing it before the split would make that semicolon look like a
        // separator.
        if (c == '\\' && i + 1 < value.size()) {
            parts.last().append(c).append(value[++i]);
        } else if (c == ';') {
            parts.append(QByteArray());
        } else {
            parts.last().append(c);
        }
    }
    return parts;
}

// Works on bytes and decodes at the end; a backslash byte cannot occur inside a longer UTF-8
// sequence. The outer blanks are trimmed, so a value of blanks counts as empty to the callers.
QString unescapedText(const QByteArray& value) {
    QByteArray text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            text.append(c);
            continue;
        }
        const char next = value[++i];
        text.append(next == 'n' || next == 'N' ? '\n' : next);
    }
    return QString::fromUtf8(text).trimmed();
}

bool isBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

// The base64 text of an inline picture, blanks taken out; none for a picture given by
// address, in another encoding, or too large to keep.
std::optional<QByteArray> inlinePhotoText(const ContentLine& line) {
    QByteArray payload;
    // Matches `ENCODING=b`, `ENCODING=BASE64` and a bare `BASE64`, in either case of letters.
    const bool base64Parameter =
        line.hasParameterValue("ENCODING", "b") || line.hasParameterValue("ENCODING", "BASE64");
    if (base64Parameter) {
        payload = line.value;
    } else if (line.value.left(5).compare("data:", Qt::CaseInsensitive) == 0) {
        // In `data:image/png;base64,AAAA` the part before the comma must end in `;base64`; what
        // follows the comma is the payload.
        const qsizetype comma = line.value.indexOf(',');
        if (comma < 0 || !line.value.left(comma).toLower().endsWith(";base64"))
            return std::nullopt;
        payload = line.value.mid(comma + 1);
    } else {
        return std::nullopt;
    }
    QByteArray compact;
    compact.reserve(payload.size());
    for (const char c : payload) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (!isBase64Character(c))
            return std::nullopt;
        compact.append(c);
    }
    // Four base64 characters hold three bytes, so 8 characters are counted as 6 bytes. This bounds
    // the size without decoding; padding and an incomplete last group make it an estimate, and
    // decodedPhoto measures the real size.
    if (compact.isEmpty() || compact.size() / 4 * 3 > kMaxContactPhotoBytes)
        return std::nullopt;
    return compact;
}

std::optional<QByteArray> decodedPhoto(const QByteArray& base64) {
    // Decoding stops at the first error, so misplaced padding gives no picture instead of a
    // damaged one.
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() > kMaxContactPhotoBytes)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// Refuses signs and blanks, which toInt alone would accept. The callers pass at most four
// characters, so the number cannot overflow.
std::optional<int> digits(const QByteArray& text) {
    if (text.isEmpty())
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    return text.toInt();
}

// "YYYY-MM-DD", "YYYYMMDD", "--MM-DD" or "--MMDD", optionally followed by a time.
std::optional<ContactBirthday> birthday(const ContentLine& line) {
    if (line.hasParameterValue("VALUE", "text"))
        return std::nullopt;
    QByteArray text = line.value.trimmed();
    // "1985-04-15T00:00:00Z" is cut to "1985-04-15" before the date is taken apart.
    if (const qsizetype t = text.indexOf('T'); t >= 0)
        text.truncate(t);
    std::optional<int> year;
    QByteArray monthDay;
    if (text.startsWith("--")) {
        monthDay = text.mid(2);
    } else {
        year = digits(text.left(4));
        if (!year)
            return std::nullopt;
        // Steps over the dash after the year if there is one, so "1985-04-15" leaves "04-15" and
        // "19850415" leaves "0415".
        monthDay = text.mid(text.size() > 4 && text[4] == '-' ? 5 : 4);
    }
    monthDay.replace('-', "");
    // Both forms are now four digits, month then day. A bare year leaves nothing and "--4-15"
    // leaves three digits, so both are refused.
    if (monthDay.size() != 4)
        return std::nullopt;
    const auto month = digits(monthDay.left(2));
    const auto day = digits(monthDay.mid(2));
    if (!month || !day)
        return std::nullopt;
    // Some address books file a birthday without a year under a placeholder year.
    if (year && line.parameter("X-APPLE-OMIT-YEAR") == QByteArray::number(*year))
        year.reset();
    // A leap day without a year is a real birthday.
    if (!QDate(year.value_or(2000), *month, *day).isValid())
        return std::nullopt;
    return ContactBirthday{year, *month, *day};
}

// Gathers one card, line by line. E-mail addresses add up, while for the other properties the
// first usable one is kept; for N, it is the first line whatever it holds.
class CardBuilder {
public:
    explicit CardBuilder(VCardReader::Photos photos) : photos_(photos) {}

    void add(const ContentLine& line) {
        // An FN that comes out empty does not count, so a later one can still fill the name.
        if (line.name == "FN") {
            if (contact_.formattedName.isEmpty())
                contact_.formattedName = unescapedText(line.value);
        } else if (line.name == "N") {
            // A flag is needed here because an N line may leave every part empty, and a later N
            // must still not replace it.
            if (!hasName_)
                setNameParts(line.value);
        } else if (line.name == "ORG") {
            if (contact_.organization.isEmpty())
                contact_.organization = unescapedText(components(line.value).value(0));
        } else if (line.name == "EMAIL") {
            addEmail(line.value);
        } else if (line.name == "BDAY") {
            // A birthday that was refused leaves this empty, so a later BDAY line gets its turn.
            if (!contact_.birthday)
                contact_.birthday = birthday(line);
        } else if (line.name == "PHOTO") {
            addPhoto(line);
        }
    }

    // Empties the builder, so it is called once, at the card's end; `read` makes a new one for the
    // next card.
    Contact take() { return std::move(contact_); }

private:
    void setNameParts(const QByteArray& value) {
        hasName_ = true;
        const QList<QByteArray> parts = components(value);
        // A list inside one part ("Anne,Marie") reads as words.
        auto part = [&parts](int index) {
            // A part missing from the line reads as empty, so a short N such as `Family;Given`
            // works. Escapes are undone first, so an escaped comma turns into a blank as well.
            return unescapedText(parts.value(index)).replace(u',', u' ').simplified();
        };
        contact_.nameParts = {part(0), part(1), part(2), part(3), part(4)};
    }

    void addEmail(const QByteArray& value) {
        QString address = unescapedText(value);
        if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            address = address.mid(7).trimmed();
        if (!address.isEmpty())
            contact_.emails.append(address);
    }

    void addPhoto(const ContentLine& line) {
        // The first accepted picture stays. One that was refused leaves `hasPhoto` false, and a
        // later PHOTO line is tried.
        if (contact_.hasPhoto)
            return;
        const auto text = inlinePhotoText(line);
        if (!text)
            return;
        // Without decoding, `hasPhoto` rests on the text's characters and estimated size alone, so
        // a later decode may still give no picture.
        if (photos_ == VCardReader::Photos::skip) {
            contact_.hasPhoto = true;
            return;
        }
        contact_.photo = decodedPhoto(*text);
        contact_.hasPhoto = contact_.photo.has_value();
    }

    VCardReader::Photos photos_;
    Contact contact_;
    bool hasName_ = false;
};

bool hasValue(const ContentLine& line, const char* value) {
    return line.value.trimmed().compare(value, Qt::CaseInsensitive) == 0;
}

} // namespace

// Must run before the split into lines, or the continuation lines of a long value, such as a
// base64 picture, would be parsed as properties of their own. Line breaks not followed by a blank
// are kept for that split.
QByteArray VCardReader::unfold(const QByteArray& bytes) {
    QByteArray joined;
    joined.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 2 < bytes.size() && bytes[i + 1] == '\n' &&
            (bytes[i + 2] == ' ' || bytes[i + 2] == '\t')) {
            // Moves onto the blank, and the loop's own step then passes it, so CR, LF and one
            // blank vanish together.
            i += 2;
            continue;
        }
        if (c == '\n' && i + 1 < bytes.size() && (bytes[i + 1] == ' ' || bytes[i + 1] == '\t')) {
            i += 1;
            continue;
        }
        joined.append(c);
    }
    return joined;
}

std::vector<Contact> VCardReader::read(const QByteArray& bytes, Photos photos) {
    std::vector<Contact> cards;
    if (bytes.size() > kMaxVCardFileBytes)
        return cards;
    std::optional<CardBuilder> card;
    bool broken = false;
    int depth = 0;
    for (QByteArray line : unfold(bytes).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines are skipped before parsing, since a line that does not parse would break the
        // card.
        if (line.trimmed().isEmpty())
            continue;
        const auto parsed = parseLine(line);
        const bool begins = parsed && parsed->name == "BEGIN" && hasValue(*parsed, "VCARD");
        const bool ends = parsed && parsed->name == "END" && hasValue(*parsed, "VCARD");
        if (depth == 0) {
            // Text between cards is no card's business.
            if (begins) {
                depth = 1;
                broken = false;
                // Replaces the builder of the card before, so nothing from a dropped card leaks
                // into this one.
                card.emplace(photos);
            }
            continue;
        }
        if (begins) {
            // The inner card must be counted so that its END does not close the outer one. BEGIN,
            // BEGIN, END, END runs through depths 1, 2, 1, 0 and adds no card.
            ++depth;
            broken = true;
        } else if (ends) {
            // The depth goes down for broken cards too; otherwise the reader would never get back
            // to 0 and find the next card. A card still open when the bytes end is not returned.
            if (--depth == 0 && !broken)
                cards.push_back(card->take());
        } else if (!parsed) {
            broken = true;
        } else if (!broken) {
            card->add(*parsed);
        }
    }
    return cards;
}

} // namespace orvo::platform::contacts
