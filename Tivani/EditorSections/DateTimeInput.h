#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QWidget>

class QDateEdit;
class QTimeEdit;

namespace orvo::app {

class InputBorder;

// One point in time as a date field and, when the value has a time of day, a time field beside
// it. Both show and read the wall clock of the given zone, not the system's. The owner keeps the
// value: an edit is reported at once through `dateEdited` and the owner's own values come back
// through the setters, which report nothing.
class DateTimeInput : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 16;

    DateTimeInput(platform::Date date, bool showTime, platform::TimeZone timeZone, bool isInvalid,
                  QWidget* parent = nullptr);

    platform::Date date() const { return date_; }
    void setDate(platform::Date date);
    bool showTime() const { return showTime_; }
    void setShowTime(bool showTime);
    const platform::TimeZone& timeZone() const { return timeZone_; }
    void setTimeZone(const platform::TimeZone& timeZone);
    bool isInvalid() const { return isInvalid_; }
    // Invalid draws a dashed red outline around both fields; valid draws no outline at all.
    void setInvalid(bool invalid);

    QDateEdit* dateField() const { return dateField_; }
    QTimeEdit* timeField() const { return timeField_; }

Q_SIGNALS:
    // The value after the user changed the date or the time; the other fields kept theirs.
    void dateEdited(orvo::platform::Date date);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showValue();
    enum class EditedField { date, time };
    // Takes the components the edited field shows; the others keep the value's own.
    void fieldEdited(EditedField field);

    platform::Date date_;
    bool showTime_;
    platform::TimeZone timeZone_;
    bool isInvalid_;
    bool isShowingValue_ = false;
    QDateEdit* dateField_;
    QTimeEdit* timeField_;
    InputBorder* border_;
};

} // namespace orvo::app
