#pragma once

#include <QStringView>
#include <QUrl>

#include <optional>

namespace orvo::app {

// A link handed to the application from outside: from its command line, from another copy
// of it over the session bus, or from the desktop's URL handler. Any program can send one,
// so only short links of the application's own schemes are taken; everything else is dropped
// and never opened.
class AppLink {
public:
    AppLink() = delete;

    // Longer text is refused before it is read as an address.
    static constexpr qsizetype maximumLength = 4096;
    static constexpr const char* calendarScheme = "orvocalendar";
    static constexpr const char* agendaScheme = "orvoagenda";

    // The link, or none when the text is too long, not an address, or of another scheme.
    static std::optional<QUrl> accept(QStringView text);
    static bool isOwnScheme(const QUrl& url);
    // Links whose host alone asks for the agenda window ("orvoagenda://agenda").
    static bool opensAgendaWindow(const QUrl& url);
};

} // namespace orvo::app
