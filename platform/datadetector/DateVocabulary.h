#pragma once

#include "platform/datadetector/PhraseTable.h"
#include "platform/foundation/TimeZone.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace orvo::platform::datadetector {

// How a language writes a day as numbers, from its short date pattern: "M/d/yy" (en_US),
// "dd/MM/y" (pt), "dd.MM.yy" (cs).
struct NumericDateFormat {
    enum class Order { dayMonthYear, monthDayYear, yearMonthDay };
    Order order = Order::dayMonthYear;
    char16_t separator = u'/';

    friend bool operator==(const NumericDateFormat&, const NumericDateFormat&) = default;
};

// Everything the detector knows of one language: ICU's month and weekday names (every width
// and context, so Czech genitives such as "prosince" too), its relative day names and
// "next/this/last <weekday>" phrases, its AM/PM symbols, numeric date order and short zone
// names, with our own words added (LanguageWords). Immutable once built; shared between
// detectors and threads.
class DateVocabulary {
public:
    // The vocabulary of a BCP 47 tag ("pt-BR", "cs"), built once per tag and kept.
    static std::shared_ptr<const DateVocabulary> forLanguage(const QString& tag);

    explicit DateVocabulary(const QString& tag);

    const QString& tag() const { return tag_; }
    const QString& languageCode() const { return languageCode_; }
    const PhraseTable& words() const { return words_; }
    const NumericDateFormat& numericDates() const { return numericDates_; }
    // The offset from GMT, in seconds, of a short zone name as written ("EST", "CET").
    std::optional<int> zoneOffset(const QString& abbreviation) const;

private:
    void addMonthNames();
    void addWeekdayNames();
    void addRelativeNames();
    void addMeridiems();
    void readNumericDateFormat();
    void readZoneAbbreviations();

    QString tag_;
    QString languageCode_;
    PhraseTable words_;
    NumericDateFormat numericDates_;
    QHash<QString, int> zoneOffsets_;
};

} // namespace orvo::platform::datadetector
