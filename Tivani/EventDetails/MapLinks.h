#pragma once

#include "RoridoDizi/Events/Coordinates.h"

#include <QString>
#include <QUrl>

namespace orvo::app {

// "geo:<lat>,<lon>" for the desktop's map application.
QUrl geoUrl(core::Coordinates coordinates);
// The point's page on the map site, for desktops without a geo: handler.
QUrl mapPageUrl(core::Coordinates coordinates);
// The shortest decimal text that reads back to the same number, with a dot.
QString coordinateText(double degrees);

} // namespace orvo::app
