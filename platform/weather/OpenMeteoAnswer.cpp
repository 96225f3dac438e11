/*
 * Decodes a forecast answer whose daily and hourly blocks each hold parallel arrays, where one
 * index across the arrays describes one day or hour. `Columns` checks the array lengths first, so
 * the row loops can index all of them by the length of the time array. Gaps are tolerated: a row
 * lacking its time or a temperature is skipped, and one lacking only its weather code gets the
 * unknown symbol. Broken structure, such as unequal lengths, throws JsonError and no partial
 * result is returned.
 */
#include "platform/weather/OpenMeteoAnswer.h"

#include "platform/foundation/Json.h"
#include "platform/weather/WeatherCondition.h"

#include <QJsonArray>

#include <cmath>
#include <optional>

namespace orvo::platform {
namespace {

constexpr double kSecondsPerDay = 86'400;

// The arrays of one block ("daily" or "hourly"), checked to be of one length.
class Columns {
public:
    Columns(const QJsonObject& block, QString blockName)
        : block_(block), name_(std::move(blockName)) {
        // `length_` is still -1 during this call, which turns off the length check in `column`.
        // The time array thereby sets the length that every later column must match.
        length_ = column(QStringLiteral("time")).size();
        if (length_ > OpenMeteoAnswer::maxEntries)
            throw JsonError(QStringLiteral("too many entries"), name_);
    }

    qsizetype length() const { return length_; }

    QJsonArray column(const QString& variable) const {
        const QString key = name_ + u'.' + variable;
        const QJsonArray values = json::valueAs<QJsonArray>(block_.value(variable), key);
        if (length_ >= 0 && values.size() != length_)
            throw JsonError(QStringLiteral("arrays of different lengths"), key);
        return values;
    }

private:
    QJsonObject block_;
    QString name_;
    qsizetype length_ = -1;
};

// A value of a column; none for the service's gaps (null).
std::optional<double> numberAt(const QJsonArray& values, qsizetype index, QStringView key) {
    const QJsonValue value = values.at(index);
    if (value.isNull())
        return std::nullopt;
    // `key` does not affect the lookup; it only names the column in case of an error.
    const double number = json::valueAs<double>(value, key);
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// A time of the answer; none for a gap. Times no calendar can hold are rejected.
std::optional<double> timeAt(const QJsonArray& times, qsizetype index, QStringView key) {
    const auto time = numberAt(times, index, key);
    // The bounds are checked here, before callers build a Date from the number or add a day to it.
    if (time && (*time < Date::distantPast().secondsSince1970() ||
                 *time > Date::distantFuture().secondsSince1970()))
        throw JsonError(QStringLiteral("time out of range"), key.toString());
    return time;
}

TemperatureUnit unitOf(const QJsonObject& answer, const QString& unitsKey,
                       const QString& variable) {
    const auto units = json::optionalMember<QJsonObject>(answer, unitsKey);
    const auto unit = units ? json::optionalMember<QString>(*units, variable) : std::nullopt;
    // Missing units, or no entry for this variable, count as Celsius. An unfamiliar unit throws,
    // since guessing would show wrong temperatures.
    if (!unit || *unit == u"°C")
        return TemperatureUnit::celsius;
    if (*unit == u"°F")
        return TemperatureUnit::fahrenheit;
    throw JsonError(QStringLiteral("unknown temperature unit"), unitsKey + u'.' + variable);
}

QString symbolOf(std::optional<double> code, bool isDaylight) {
    // The range test keeps the cast to int defined, and the whole-number test keeps 61.5 from
    // passing as 61. A gap, a fraction and a code beyond 1000 in size all give the unknown symbol.
    if (!code || *code != std::trunc(*code) || std::abs(*code) > 1000)
        return unknownWeatherSymbolName;
    const auto condition = weatherConditionFromWmoCode(static_cast<int>(*code));
    return condition ? weatherSymbolName(*condition, isDaylight) : unknownWeatherSymbolName;
}

void readDays(const QJsonObject& answer, OpenMeteoAnswer& result) {
    // An answer without this block is accepted and leaves the days empty.
    const auto block = json::optionalMember<QJsonObject>(answer, u"daily");
    if (!block)
        return;
    const Columns columns(*block, QStringLiteral("daily"));
    const QJsonArray times = columns.column(QStringLiteral("time"));
    const QJsonArray codes = columns.column(QStringLiteral("weather_code"));
    const QJsonArray highs = columns.column(QStringLiteral("temperature_2m_max"));
    const QJsonArray lows = columns.column(QStringLiteral("temperature_2m_min"));
    // High and low each take the unit stated for their own column.
    const TemperatureUnit highUnit =
        unitOf(answer, QStringLiteral("daily_units"), QStringLiteral("temperature_2m_max"));
    const TemperatureUnit lowUnit =
        unitOf(answer, QStringLiteral("daily_units"), QStringLiteral("temperature_2m_min"));
    for (qsizetype index = 0; index < columns.length(); ++index) {
        const auto time = timeAt(times, index, u"daily.time");
        const auto high = numberAt(highs, index, u"daily.temperature_2m_max");
        const auto low = numberAt(lows, index, u"daily.temperature_2m_min");
        if (!time || !high || !low)
            continue;
        // The next time is taken from the raw column, not from the days kept, so a following day
        // that is skipped for a missing temperature still marks where this one ends.
        const auto next =
            index + 1 < columns.length() ? timeAt(times, index + 1, u"daily.time") : std::nullopt;
        // Days need not last 24 hours: with times 0 and 90000, the first day ends at 90000, which
        // is 25 hours. The last day, or one followed by a gap or by a time that is not later, is
        // given 86400 seconds.
        const double end = next && *next > *time ? *next : *time + kSecondsPerDay;
        result.days.push_back(
            DailyForecast{Date::fromSecondsSince1970(*time), Temperature{*high, highUnit},
                          Temperature{*low, lowUnit},
                          symbolOf(numberAt(codes, index, u"daily.weather_code"), true)});
        // Pushed together with the day above, so `days` and `dayEnds` stay the same length and
        // share an index.
        result.dayEnds.push_back(Date::fromSecondsSince1970(end));
    }
}

void readHours(const QJsonObject& answer, OpenMeteoAnswer& result) {
    const auto block = json::optionalMember<QJsonObject>(answer, u"hourly");
    if (!block)
        return;
    const Columns columns(*block, QStringLiteral("hourly"));
    const QJsonArray times = columns.column(QStringLiteral("time"));
    const QJsonArray codes = columns.column(QStringLiteral("weather_code"));
    const QJsonArray temperatures = columns.column(QStringLiteral("temperature_2m"));
    // `is_day` is the one column that may be absent. When it is present, it must match the others
    // in length.
    const std::optional<QJsonArray> daylight =
        block->contains(u"is_day") ? std::optional(columns.column(QStringLiteral("is_day")))
                                   : std::nullopt;
    const TemperatureUnit unit =
        unitOf(answer, QStringLiteral("hourly_units"), QStringLiteral("temperature_2m"));
    for (qsizetype index = 0; index < columns.length(); ++index) {
        const auto time = timeAt(times, index, u"hourly.time");
        const auto temperature = numberAt(temperatures, index, u"hourly.temperature_2m");
        if (!time || !temperature)
            continue;
        // Without the column, or at a gap in it, the hour counts as daylight; only a value of 0
        // selects the night symbol.
        const auto isDay = daylight ? numberAt(*daylight, index, u"hourly.is_day") : std::nullopt;
        result.hours.push_back(HourlyForecast{
            Date::fromSecondsSince1970(*time), Temperature{*temperature, unit},
            symbolOf(numberAt(codes, index, u"hourly.weather_code"), isDay.value_or(1) != 0)});
    }
}

} // namespace

// The blocks are read independently, so an answer may fill only one of the lists. An exception
// from either discards what was already read.
OpenMeteoAnswer OpenMeteoAnswer::decode(const QByteArray& body) {
    const QJsonObject answer = json::parseObject(body, maxBytes);
    OpenMeteoAnswer result;
    readDays(answer, result);
    readHours(answer, result);
    return result;
}

} // namespace orvo::platform
