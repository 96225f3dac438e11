/*
 * Builds the complete set of introduction texts for one of two languages in a single call. The
 * view asks for it once in its constructor and keeps the result, so a later language change does
 * not reach a view that already exists.
 */
#include "Tivani/Onboarding/AgendaOnboardingTexts.h"

namespace orvo::app {

AgendaOnboardingTexts AgendaOnboardingTexts::of(bool portuguese) {
    if (portuguese)
        return {
            // The strings fill the struct's fields by position, from welcomeTitle to doneSubtitle.
            // All the fields are QString, so two swapped lines still compile and merely show the
            // wrong text; a new field needs its string at the same place in both lists. Adjacent
            // literals inside one QStringLiteral join into a single string, which is why the
            // wrapped lines end in a space.
            QStringLiteral("Boas-vindas ao Orvo Calendar"),
            QStringLiteral("Sua agenda na bandeja do sistema e numa janela completa, com "
                           "reuniões do Teams e do Outlook."),
            QStringLiteral("Acesso ao calendário"),
            QStringLiteral("Para mostrar seus eventos e lembretes, o Orvo Calendar pede acesso "
                           "aos calendários deste computador. Seus dados ficam neste computador."),
            QStringLiteral("Calendários e lembretes"),
            QStringLiteral("Já decidido. Mude em Ajustes › Geral."),
            QStringLiteral("Onde o app fica"),
            QStringLiteral("Dá para trocar depois em Ajustes › Geral."),
            QStringLiteral("Na barra de tarefas, com a janela da agenda"),
            QStringLiteral("Padrão. Abre a janela completa ao iniciar."),
            QStringLiteral("Só na bandeja do sistema"),
            QStringLiteral("O calendário abre pelo ícone, sem janela na barra de tarefas."),
            QStringLiteral("Tudo pronto"),
            QStringLiteral("Clique no ícone da bandeja para ver o mês. Ctrl+Alt+A abre a "
                           "agenda, Ctrl+Alt+N cria um evento por texto."),
        };
    // English serves every language other than Portuguese. The shortcuts named in the last text
    // are written out in both lists, so a change to them has to be made twice.
    return {
        QStringLiteral("Welcome to Orvo Calendar"),
        QStringLiteral("Your calendar in the system tray and in a full window, with Teams and "
                       "Outlook meetings."),
        QStringLiteral("Calendar access"),
        QStringLiteral("To show your events and reminders, Orvo Calendar asks for access to the "
                       "calendars on this computer. Your data stays on this computer."),
        QStringLiteral("Calendars and reminders"),
        QStringLiteral("Already set. Change it in Settings › General."),
        QStringLiteral("Where the app lives"),
        QStringLiteral("You can change this later in Settings › General."),
        QStringLiteral("In the taskbar, with the calendar window"),
        QStringLiteral("Default. Opens the full window at launch."),
        QStringLiteral("System tray only"),
        QStringLiteral("The calendar opens from the icon, with no taskbar window."),
        QStringLiteral("All set"),
        QStringLiteral("Click the tray icon to see the month. Ctrl+Alt+A opens the calendar, "
                       "Ctrl+Alt+N creates an event from text."),
    };
}

} // namespace orvo::app
