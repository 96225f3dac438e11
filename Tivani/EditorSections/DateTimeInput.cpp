/*
 * Shows one instant as a date and a time of day in a given zone, and turns edits of either back
 * into an instant. Owner values travel through the setters to showValue, which splits the instant
 * into wall-clock fields and fills both editors silently. User edits travel the other way through
 * fieldEdited, which merges the changed half into the current instant, stores it and emits
 * dateEdited. Both directions share date_, timeZone_ and the isShowingValue_ flag that tells them
 * apart.
 */
#include "Tivani/EditorSections/DateTimeInput.h"

#include "Tivani/Controls/InputBorder.h"
#include "Tivani/EditorSections/DateTimeInputFormats.h"
#include "Tivani/Strings/StringTable.h"
#include "platform/foundation/Calendar.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLocale>
#include <QTimeEdit>

namespace orvo::app {

namespace {

using platform::CalendarComponent;

// Seconds and nanoseconds are read although no field shows them, so that an edit rebuilds the
// instant without losing them.
const platform::CalendarComponents wallClockFields = {
    CalendarComponent::year,      CalendarComponent::month,  CalendarComponent::day,
    CalendarComponent::hour,      CalendarComponent::minute, CalendarComponent::second,
    CalendarComponent::nanosecond};

// Gregorian whatever the user's calendar is, because QDate and QTime count years, months and days
// that way.
platform::Calendar wallClockIn(const platform::TimeZone& zone) {
    return platform::Calendar(platform::Calendar::Identifier::gregorian, platform::Locale::posix(),
                              zone);
}

// Read by assistive technology only; the fields show no label.
QString accessibleLabel(const char* key) {
    return StringTable::lookup(QString::fromLatin1(key), StringTable::language())
        .value_or(QString::fromLatin1(key));
}

template <typename Field>
void styleAsTextField(Field* field, const QLocale& locale, const QString& format) {
    field->setLocale(locale);
    field->setDisplayFormat(format);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setCalendarPopup(false);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
}

// Compares only down to the minute, the finest unit the fields take from the user.
bool showsSameClock(const platform::DateComponents& a, const platform::DateComponents& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute;
}

} // namespace

DateTimeInput::DateTimeInput(platform::Date date, bool showTime, platform::TimeZone timeZone,
                             bool isInvalid, QWidget* parent)
    : QWidget(parent), date_(date), showTime_(showTime), timeZone_(std::move(timeZone)),
      isInvalid_(isInvalid), dateField_(new QDateEdit(this)), timeField_(new QTimeEdit(this)),
      border_(new InputBorder(this)) {
    // The user's formats, as the agenda and the other dates on screen read them; the language
    // of the editor's texts does not decide how a date is written.
    const DateTimeInputFormats formats = DateTimeInputFormats::of(platform::Locale::current());
    styleAsTextField(dateField_, formats.locale, formats.date);
    styleAsTextField(timeField_, formats.locale, formats.time);
    dateField_->setAccessibleName(accessibleLabel("Date"));
    timeField_->setAccessibleName(accessibleLabel("Time"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(spacing);
    row->addWidget(dateField_, 0, Qt::AlignVCenter);
    row->addWidget(timeField_, 0, Qt::AlignVCenter);

    // The outline lies on top of both fields, so clicks have to pass through it to reach them.
    border_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The outline keeps its invalid look for good; validity is switched by showing or hiding it.
    border_->setInvalid(true);
    border_->setVisible(isInvalid_);
    border_->raise();

    connect(dateField_, &QDateEdit::dateChanged, this, [this] { fieldEdited(EditedField::date); });
    connect(timeField_, &QTimeEdit::timeChanged, this, [this] { fieldEdited(EditedField::time); });
    timeField_->setVisible(showTime_);
    showValue();
}

void DateTimeInput::setDate(platform::Date date) {
    if (date == date_)
        return;
    date_ = date;
    showValue();
}

// A hidden time field is still filled by showValue, so it has the right time when it appears.
void DateTimeInput::setShowTime(bool showTime) {
    showTime_ = showTime;
    timeField_->setVisible(showTime);
}

// The instant stays the same and only its reading moves: 12:00 in UTC becomes 14:00 in a zone two
// hours ahead.
void DateTimeInput::setTimeZone(const platform::TimeZone& timeZone) {
    timeZone_ = timeZone;
    showValue();
}

void DateTimeInput::setInvalid(bool invalid) {
    isInvalid_ = invalid;
    border_->setVisible(invalid);
}

// No layout manages the outline, so it has to follow the widget's size here.
void DateTimeInput::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    border_->setGeometry(rect());
}

void DateTimeInput::showValue() {
    const platform::DateComponents fields =
        wallClockIn(timeZone_).components(wallClockFields, date_);
    // Filling the fields fires their change signals. Without the flag, setDate would run
    // fieldEdited while the time field still shows the old value, and the owner would be told of
    // an edit nobody made.
    isShowingValue_ = true;
    dateField_->setDate(
        QDate(fields.year.value_or(1), fields.month.value_or(1), fields.day.value_or(1)));
    timeField_->setTime(QTime(fields.hour.value_or(0), fields.minute.value_or(0)));
    isShowingValue_ = false;
}

void DateTimeInput::fieldEdited(EditedField field) {
    if (isShowingValue_)
        return;
    // Starts from the stored instant and replaces one half: moving 10 March 09:30:15 to the 12th
    // gives 12 March 09:30:15.
    const platform::Calendar calendar = wallClockIn(timeZone_);
    platform::DateComponents fields = calendar.components(wallClockFields, date_);
    if (field == EditedField::date) {
        const QDate shown = dateField_->date();
        fields.year = shown.year();
        fields.month = shown.month();
        fields.day = shown.day();
    } else {
        const QTime shown = timeField_->time();
        fields.hour = shown.hour();
        fields.minute = shown.minute();
    }
    // When the calendar can form no instant from the fields, the stored value stays and nothing is
    // emitted.
    if (const auto edited = calendar.date(fields)) {
        date_ = *edited;
        // A time the clocks skip forms the first time after the jump: the fields show that
        // time at once, so that what is shown is what is kept.
        if (!showsSameClock(calendar.components(wallClockFields, date_), fields))
            showValue();
        Q_EMIT dateEdited(date_);
    }
}

} // namespace orvo::app
