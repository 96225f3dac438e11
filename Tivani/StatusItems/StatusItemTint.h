#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace orvo::app {

// Masks become tray images here: painted in the colour the panel draws its text in.
namespace StatusItemTint {

// The panel's text colour: white on a desktop whose top bar is always dark (GNOME), else the
// desktop scheme's window text colour. `currentDesktop` is XDG_CURRENT_DESKTOP.
QColor panelTextColor(const QString& currentDesktop);
QColor panelTextColor();

// The mask's coverage in the colour.
QImage painted(const QImage& mask, const QColor& color);

} // namespace StatusItemTint

} // namespace orvo::app
