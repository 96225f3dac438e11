/*
 * Sets out the looks the widget pictures are taken in and the helpers that put a look into effect.
 * A test keeps the result of languageOf alive while it builds its texts, calls paintDesktop before
 * it saves, and writes to widgetShotFolder under a name ending in the look's suffix.
 */
#pragma once

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace orvo::test {

// One look of the screenshots: light or dark, Portuguese or English.
struct ShotLook {
    kit::OrvoColorScheme scheme;
    bool portuguese;

    // Dark and Portuguese gives "dark-pt"; each look has its own suffix, so pictures do not
    // overwrite each other.
    QString suffix() const {
        return QLatin1String(scheme == kit::OrvoColorScheme::dark ? "dark" : "light") + u'-' +
               QLatin1String(portuguese ? "pt" : "en");
    }
};

inline const ShotLook shotLooks[] = {
    {kit::OrvoColorScheme::light, false},
    {kit::OrvoColorScheme::dark, false},
    {kit::OrvoColorScheme::light, true},
    {kit::OrvoColorScheme::dark, true},
};

inline ScopedEnvironment languageOf(const ShotLook& look) {
    // Both variables are set, so neither keeps a value from the machine.
    return look.portuguese ? ScopedEnvironment{{"LANGUAGE", "pt_BR"}, {"LANG", "pt_BR.UTF-8"}}
                           : ScopedEnvironment{{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}};
}

inline QDir widgetShotFolder() {
    QDir folder(QString::fromUtf8(ORVO_WIDGET_TEST_OUTPUT_DIR));
    // Creates the folder with its parents, and does nothing when it exists.
    folder.mkpath(QStringLiteral("."));
    return folder;
}

// A plain desktop behind the widgets, so that their rounded corners and surfaces show.
inline void paintDesktop(QWidget* desktop, kit::OrvoColorScheme scheme) {
    // Acts on the shared appearance object, so it outlasts this widget.
    kit::OrvoApplicationAppearance::instance().setForcedScheme(scheme);
    QPalette palette = desktop->palette();
    palette.setColor(QPalette::Window, scheme == kit::OrvoColorScheme::dark
                                           ? QColor(0x2B, 0x3A, 0x55)
                                           : QColor(0x8F, 0xB8, 0xDE));
    desktop->setPalette(palette);
    desktop->setAutoFillBackground(true);
}

} // namespace orvo::test
