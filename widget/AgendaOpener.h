#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace orvo::widget {

// Opens the application's agenda window for a click on a widget: the running application
// gets "orvoagenda://agenda" through its bus interface; when none runs, the sibling program
// is started with it. Never through a shell.
class AgendaOpener {
public:
    // Starts a program by absolute path with fixed arguments; true when it started.
    using Start = std::function<bool(const QString& program, const QStringList& arguments)>;

    static inline const QString applicationService = QStringLiteral("com.mavelin.orvo.agenda");
    static inline const QString applicationPath = QStringLiteral("/com/mavelin/orvo/agenda");
    static inline const QString agendaLink = QStringLiteral("orvoagenda://agenda");

    AgendaOpener(QDBusConnection connection, QString siblingProgram, Start start = detached());

    // True when the application was reached or started.
    bool openAgenda() const;

    // "<folder of this program>/orvo-calendar": installed and built programs sit side by side.
    static QString siblingApplication();
    static Start detached();

private:
    QDBusConnection connection_;
    QString sibling_;
    Start start_;
};

} // namespace orvo::widget
