#pragma once

// The date detector: date and time phrases in typed text, found with ICU's word breaks and
// locale data and small word tables of our own.
//
// What it finds, in each language it is given (ICU's data for any language; our own words
// for English, Portuguese, Czech and Spanish):
// - days: relative day names ("today", "amanhã", "pozítří", "pasado mañana"); weekday names
//   alone or with "next/this/last" ("next Friday", "sexta que vem", "příští středu",
//   "el viernes pasado"); a day number with a month name in either order, with an optional
//   four-digit year ("16 December", "Dec 16th, 2027", "16 de dezembro", "16. prosince");
//   numeric dates in the language's order ("12/16" in American English, "16/12" in
//   Portuguese and Spanish, "16.12." and "16. 12. 2026" in Czech) and ISO dates
//   ("2026-12-16"); a weekday before a date ("Wed, Dec 16"), where the date decides;
// - times: "3pm", "3 pm", "3:30 p.m.", "15:30", "15h30", "15h", "3 o'clock", "3 da tarde",
//   "noon", "meia-noite", "poledne"; a bare hour only after "at", "às", "v", "a las" or "@";
//   a zone after the time ("3pm UTC", "15:00 GMT+1", "10am EST", "15:00 CET");
// - ranges: "3-5pm", "10:00–11:30", "from 10 to 11", "das 10 às 11", "de 10 a 11",
//   "od 10 do 11", "between 2 and 4pm", "from Monday to Friday", "16-18 December";
// - lengths: "for 2 hours", "30 min", "1h30", "1,5 hodiny", "half an hour", "meia hora",
//   "por 2 horas", "na 2 hodiny", "3 days"; after a time they give its end;
// - all-day mentions: "all day", "o dia todo", "celý den", "todo el día".
// The parts of one phrase join up when only blanks or a comma lie between them: "tomorrow at
// 3pm for 2 hours", "zítra celý den", "16/12 15:00-16:00".
//
// Matching folds case and accents ("zitra", "amanha", "MAÑANA"), except where an accent
// tells two words apart ("às 3" is a time, "as 3" is not), and runs on ICU word breaks, so
// "marching", "march1" and "Maybe" hold no month. Text beyond `maximumTextLength` UTF-16
// units is left unread.
//
// Readings to know: a bare hour is on the 24-hour clock ("at 3" is 03:00); "Friday" is the
// next Friday from today, today included, "next Friday" the next one after today, "last
// Friday" the last one before today; a day and month without a year is the next such day from
// today; a length after a time gives its end ("3pm for 2 hours"); "2h" and "1h30" alone are
// times, after "for", "por" or "na" lengths; the Portuguese short weekday names ("segunda",
// "sexta") are also ordinals and are read as weekdays.
//
// What it does not find: month names without a day ("March", "May 2027"), bare numbers
// ("16", "2026"), day numbers alone ("the 16th"), bare hours without a lead word ("3"),
// dotted times ("15.30"), relative starts ("in 2 hours", "za hodinu"), which it leaves alone
// rather than reading them as lengths, "tomorrow morning" and other day parts without an
// hour, week, month and year phrases ("next week"), ordinal weekdays ("the 2nd Monday"),
// spelled-out numbers beyond "one"/"uma"/"jednu", ranges that mix dates and times ("Dec 16
// 10am - Dec 18 5pm"), and recurrences ("every Monday").

#include "platform/datadetector/DateDetecting.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace orvo::platform::datadetector {

class DateVocabulary;

class DateDetector final : public DateDetecting {
public:
    static constexpr qsizetype maximumTextLength = 2000;

    // The user's preferred languages, then English, Portuguese, Czech and Spanish, one tag
    // per language.
    static QStringList defaultLanguages();

    // Languages are BCP 47 tags; the region sets the numeric date order ("en-GB" reads
    // "03/04" as 3 April, "en" as 4 March). Where two languages read the same words
    // differently, the earlier one wins. An empty list means the default languages.
    explicit DateDetector(const QStringList& languages = defaultLanguages());
    ~DateDetector() override;

    // One detector over the default languages for the whole process, made on first use;
    // the title and search parsers share it.
    static const DateDetector& shared();

    const QStringList& languages() const { return languages_; }

    // A reference date that is not finite or lies outside the years 1 to 4000 finds nothing.
    std::vector<DateMatch> matches(const QString& text, Date referenceDate,
                                   const Calendar& calendar) const override;

private:
    QStringList languages_;
    std::vector<std::shared_ptr<const DateVocabulary>> vocabularies_;
};

} // namespace orvo::platform::datadetector
