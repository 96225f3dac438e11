#include "Tivani/App/LaunchArguments.h"

#include "Tivani/App/AppLink.h"

namespace orvo::app {

LaunchArguments LaunchArguments::parse(const QStringList& arguments) {
    LaunchArguments result;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String(loginOption)) {
            result.launchedAtLogin = true;
        } else if (argument.startsWith(u'-')) {
            // Qt's own options (-platform, --style…) are taken by QApplication already.
            continue;
        } else if (const auto link = AppLink::accept(argument)) {
            result.links.push_back(*link);
        } else {
            ++result.droppedArguments;
        }
    }
    return result;
}

QStringList LaunchArguments::linkTexts() const {
    QStringList texts;
    for (const QUrl& link : links)
        texts.append(link.toString(QUrl::FullyEncoded));
    return texts;
}

} // namespace orvo::app
