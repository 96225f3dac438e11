#pragma once

#include "Tivani/Pickers/TimeZoneOptions.h"

#include <QComboBox>

namespace orvo::app {

// A pop-up of every zone, ordered by offset at the moment the picker is made. A selected zone
// listed under another of its names shows as that entry; one the list does not hold at all is
// kept as one extra entry on top, with its offset when it is a zone, so choosing never loses it.
class TimeZonePicker : public QComboBox {
    Q_OBJECT

public:
    TimeZonePicker(platform::Date now, const platform::Locale& locale,
                   const QStringList& identifiers = knownTimeZoneIdentifiers(),
                   QWidget* parent = nullptr);

    QString selectedIdentifier() const;
    void setSelectedIdentifier(const QString& identifier);

Q_SIGNALS:
    void selectedIdentifierChanged(const QString& identifier);

private:
    // The listed entry of the zone, by its own name or another; -1 when it is not listed.
    int listedIndex(const QString& identifier) const;
    QString extraEntryTitle(const QString& identifier) const;

    platform::Date now_;
    bool hasExtraEntry_ = false;
};

} // namespace orvo::app
