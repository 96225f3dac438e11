#pragma once

#include "OrvoKit/Desktop/OrvoColorScheme.h"

#include <QObject>
#include <QPalette>

#include <optional>

namespace orvo::kit {

// The application's light or dark look. Forced light or dark, or following the desktop's
// colour-scheme preference (light when it states none); the chosen palette is set on the
// whole application, so every window follows at once.
class OrvoApplicationAppearance : public QObject {
    Q_OBJECT
public:
    // One per process, owned by the application object.
    static OrvoApplicationAppearance& instance();

    // No scheme: follow the desktop, also through later changes of its preference.
    void setForcedScheme(std::optional<OrvoColorScheme> scheme);
    std::optional<OrvoColorScheme> forcedScheme() const { return forced_; }
    OrvoColorScheme effectiveScheme() const;

    // Light or dark, never "no preference".
    static OrvoColorScheme effectiveScheme(std::optional<OrvoColorScheme> forced,
                                           OrvoColorScheme desktop);
    static QPalette palette(OrvoColorScheme scheme);

Q_SIGNALS:
    void effectiveSchemeChanged(OrvoColorScheme scheme);

private:
    explicit OrvoApplicationAppearance(QObject* parent);
    void applyPalette();

    std::optional<OrvoColorScheme> forced_;
    std::optional<OrvoColorScheme> applied_;
};

} // namespace orvo::kit
