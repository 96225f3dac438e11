#include "Tivani/Pickers/TimeZonePicker.h"

namespace orvo::app {

TimeZonePicker::TimeZonePicker(platform::Date now, const platform::Locale& locale,
                               const QStringList& identifiers, QWidget* parent)
    : QComboBox(parent) {
    for (const TimeZoneOption& option : timeZoneOptions(now, locale, identifiers))
        addItem(option.title(), option.identifier);
    connect(this, &QComboBox::activated, this,
            [this] { Q_EMIT selectedIdentifierChanged(selectedIdentifier()); });
}

QString TimeZonePicker::selectedIdentifier() const {
    return currentData().toString();
}

void TimeZonePicker::setSelectedIdentifier(const QString& identifier) {
    int index = findData(identifier);
    if (index < 0) {
        if (hasExtraEntry_)
            removeItem(0);
        insertItem(0, identifier, identifier);
        hasExtraEntry_ = true;
        index = 0;
    } else if (hasExtraEntry_ && index != 0) {
        removeItem(0);
        hasExtraEntry_ = false;
        index = findData(identifier);
    }
    setCurrentIndex(index);
}

} // namespace orvo::app
