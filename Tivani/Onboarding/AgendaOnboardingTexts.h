/*
 * Holds one language's texts as plain strings, filled together by of() and read by the view as it
 * builds each step.
 */
#pragma once

#include <QString>

namespace orvo::app {

// The introduction's own texts, in Portuguese or English.
struct AgendaOnboardingTexts {
    // Keep this order: of() initialises the fields by position.
    QString welcomeTitle;
    QString welcomeSubtitle;
    QString calendarTitle;
    QString calendarSubtitle;
    QString permissionTitle;
    QString permissionDetail;
    QString presenceTitle;
    QString presenceSubtitle;
    QString taskbarTitle;
    QString taskbarDetail;
    QString trayTitle;
    QString trayDetail;
    QString doneTitle;
    QString doneSubtitle;

    static AgendaOnboardingTexts of(bool portuguese);
};

} // namespace orvo::app
