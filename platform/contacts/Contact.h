#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::platform::contacts {

// A day of birth as a card gives it: month and day always, the year only when the card
// knows it ("--0415").
struct ContactBirthday {
    std::optional<int> year;
    int month = 1;
    int day = 1;

    friend bool operator==(const ContactBirthday&, const ContactBirthday&) = default;
};

// The parts of a structured name, in the order a card lists them.
struct ContactNameParts {
    QString family;
    QString given;
    QString additional;
    QString prefixes;
    QString suffixes;

    friend bool operator==(const ContactNameParts&, const ContactNameParts&) = default;
};

// One person of the address book, as much of a card as the calendar uses. Texts are the
// card's own, unescaped; nothing here is checked beyond the card's syntax.
struct Contact {
    QString formattedName;      // FN; empty when absent
    ContactNameParts nameParts; // N
    QString organization;       // the first part of ORG
    QStringList emails;         // in the card's order, trimmed, empty ones left out
    std::optional<ContactBirthday> birthday;
    // The decoded picture when it was asked for and the card carries one inline; a picture
    // that only names a location is never fetched.
    std::optional<QByteArray> photo;
    bool hasPhoto = false; // the card carries an inline picture within the size limit

    // The name to show: FN, else the parts of N joined by spaces; empty when neither.
    QString displayName() const;

    friend bool operator==(const Contact&, const Contact&) = default;
};

} // namespace orvo::platform::contacts
