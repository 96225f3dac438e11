/*
 * Works out whether the application is light or dark and sets the matching palette on the whole
 * application. A forced scheme wins; without one the desktop's preference decides, and its changes
 * lead to a new palette only while nothing is forced. Both ways in end in applyPalette, which
 * signals only when the effective scheme differs from the last one applied. Constructing the
 * object sets no palette yet.
 */
#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"

#include "OrvoKit/Desktop/OrvoDesktopSettings.h"
#include "OrvoKit/Tokens/OrvoColor.h"
#include "OrvoKit/Tokens/OrvoPalette.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

namespace orvo::kit {

namespace {

// One scheme's colours, in the form OrvoColor::fromHex takes. The two tables below fill the fields
// by position, so a new field needs the same place in both.
struct Colors {
    quint32 window, windowText, base, alternateBase, button, buttonText, light, midlight, mid, dark,
        shadow, placeholder, disabledText, toolTipBase, link, linkVisited;
};

constexpr Colors lightColors{0xECECEC, 0x1F1F1F, 0xFFFFFF, 0xF4F4F4, 0xF7F7F7,
                             0x1F1F1F, 0xFFFFFF, 0xE3E3E3, 0xC8C8C8, 0xA0A0A0,
                             0x5A5A5A, 0x8C8C8C, 0x9A9A9A, 0xFFFFF2, OrvoPalette::azulFundo,
                             0x6A3DB8};
constexpr Colors darkColors{0x262626, 0xEEEEEE, 0x1E1E1E, 0x2A2A2A, 0x3A3A3A,
                            0xEEEEEE, 0x505050, 0x3F3F3F, 0x2E2E2E, 0x1A1A1A,
                            0x000000, 0x7A7A7A, 0x6E6E6E, 0x323232, OrvoPalette::azulClaro,
                            0xB89BEA};
// Shared by both schemes and so kept out of Colors; the text on it is white in both.
constexpr quint32 highlight = 0x3584E4;

QPalette makePalette(const Colors& c) {
    const auto color = [](quint32 hex) { return OrvoColor::fromHex(hex); };
    QPalette palette;
    palette.setColor(QPalette::Window, color(c.window));
    palette.setColor(QPalette::WindowText, color(c.windowText));
    palette.setColor(QPalette::Base, color(c.base));
    palette.setColor(QPalette::AlternateBase, color(c.alternateBase));
    palette.setColor(QPalette::ToolTipBase, color(c.toolTipBase));
    // Tool tips and text fields use the window's text colour, so toolTipBase and base must both
    // contrast with windowText.
    palette.setColor(QPalette::ToolTipText, color(c.windowText));
    palette.setColor(QPalette::PlaceholderText, color(c.placeholder));
    palette.setColor(QPalette::Text, color(c.windowText));
    palette.setColor(QPalette::Button, color(c.button));
    palette.setColor(QPalette::ButtonText, color(c.buttonText));
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, color(c.light));
    palette.setColor(QPalette::Midlight, color(c.midlight));
    palette.setColor(QPalette::Mid, color(c.mid));
    palette.setColor(QPalette::Dark, color(c.dark));
    palette.setColor(QPalette::Shadow, color(c.shadow));
    palette.setColor(QPalette::Highlight, color(highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, color(c.link));
    palette.setColor(QPalette::LinkVisited, color(c.linkVisited));
    // setColor without a group writes the disabled group too, so these must come last or they
    // would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, color(c.disabledText));
    return palette;
}

} // namespace

// Needs the application object to exist, as its parent. When that object deletes it the QPointer
// turns null, and the next call makes a new one.
OrvoApplicationAppearance& OrvoApplicationAppearance::instance() {
    static QPointer<OrvoApplicationAppearance> appearance;
    if (!appearance)
        appearance = new OrvoApplicationAppearance(QCoreApplication::instance());
    return *appearance;
}

OrvoApplicationAppearance::OrvoApplicationAppearance(QObject* parent) : QObject(parent) {
    // A desktop change under a forced scheme can be skipped, because the desktop's value is read
    // again once the force is lifted.
    connect(&OrvoDesktopSettings::instance(), &OrvoDesktopSettings::colorSchemeChanged, this,
            [this] {
                if (!forced_)
                    applyPalette();
            });
}

// Setting the same scheme again sets the palette again but signals nothing.
void OrvoApplicationAppearance::setForcedScheme(std::optional<OrvoColorScheme> scheme) {
    forced_ = scheme;
    applyPalette();
}

OrvoColorScheme OrvoApplicationAppearance::effectiveScheme() const {
    // The desktop is asked even when a scheme is forced, so the first call can wait for the
    // portal.
    return effectiveScheme(forced_, OrvoDesktopSettings::instance().colorScheme());
}

OrvoColorScheme OrvoApplicationAppearance::effectiveScheme(std::optional<OrvoColorScheme> forced,
                                                           OrvoColorScheme desktop) {
    // Forced dark over a light desktop gives dark; nothing forced and noPreference gives light.
    const OrvoColorScheme wanted = forced.value_or(desktop);
    return wanted == OrvoColorScheme::dark ? OrvoColorScheme::dark : OrvoColorScheme::light;
}

QPalette OrvoApplicationAppearance::palette(OrvoColorScheme scheme) {
    return makePalette(scheme == OrvoColorScheme::dark ? darkColors : lightColors);
}

void OrvoApplicationAppearance::applyPalette() {
    const OrvoColorScheme scheme = effectiveScheme();
    QGuiApplication::setPalette(palette(scheme));
    // applied_ is empty at first, so the first call signals whatever the scheme. It is updated
    // before the signal, so a slot that leads back here does not signal the same scheme twice.
    if (applied_ != scheme) {
        applied_ = scheme;
        Q_EMIT effectiveSchemeChanged(scheme);
    }
}

} // namespace orvo::kit
