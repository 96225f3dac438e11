/*
 * A combo box whose rows carry the zone identifier as data and its offset title as text. Rows come
 * sorted from timeZoneOptions; row 0 may also be an extra entry for an unlisted zone, tracked by
 * hasExtraEntry_, which index arithmetic must respect.
 */
#include "Tivani/Pickers/TimeZonePicker.h"

#include "platform/foundation/TimeZone.h"

namespace orvo::app {

TimeZonePicker::TimeZonePicker(platform::Date now, const platform::Locale& locale,
                               const QStringList& identifiers, QWidget* parent)
    : QComboBox(parent), now_(now) {
    for (const TimeZoneOption& option : timeZoneOptions(now, locale, identifiers))
        addItem(option.title(), option.identifier);
    // activated fires for the user's choice and not for setCurrentIndex, so setSelectedIdentifier
    // emits nothing.
    connect(this, &QComboBox::activated, this,
            [this] { Q_EMIT selectedIdentifierChanged(selectedIdentifier()); });
}

QString TimeZonePicker::selectedIdentifier() const {
    return currentData().toString();
}

void TimeZonePicker::setSelectedIdentifier(const QString& identifier) {
    int index = listedIndex(identifier);
    if (index < 0) {
        // The previous extra entry goes first, so there is at most one.
        if (hasExtraEntry_)
            removeItem(0);
        insertItem(0, extraEntryTitle(identifier), identifier);
        hasExtraEntry_ = true;
        index = 0;
    } else if (hasExtraEntry_) {
        removeItem(0);
        hasExtraEntry_ = false;
        // Removing row 0 moves the match up by one, say from 5 to 4.
        --index;
    }
    setCurrentIndex(index);
}

int TimeZonePicker::listedIndex(const QString& identifier) const {
    // The extra entry is not searched. An exact name wins over an alias, even one listed earlier,
    // hence two passes.
    const int first = hasExtraEntry_ ? 1 : 0;
    for (int index = first; index < count(); ++index)
        if (itemData(index).toString() == identifier)
            return index;
    for (int index = first; index < count(); ++index)
        if (IanaZoneNames::areSameZone(itemData(index).toString(), identifier))
            return index;
    return -1;
}

QString TimeZonePicker::extraEntryTitle(const QString& identifier) const {
    if (const auto zone = platform::TimeZone::fromIdentifier(identifier))
        return TimeZoneOption{identifier, zone->secondsFromGMT(now_)}.title();
    return identifier;
}

} // namespace orvo::app
