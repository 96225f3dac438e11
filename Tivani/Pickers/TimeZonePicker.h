#pragma once

#include "Tivani/Pickers/TimeZoneOptions.h"

#include <QComboBox>

namespace orvo::app {

// A pop-up of every zone, ordered by offset at the moment the picker is made. A selected zone
// the list does not know is kept as one extra entry on top, so choosing never loses it.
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
    bool hasExtraEntry_ = false;
};

} // namespace orvo::app
