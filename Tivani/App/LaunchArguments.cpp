/*
 * Sorts the command line into a login mark, links and an action name, counting what it has to
 * drop. AppLink decides on links and isActionName on actions, so the result holds values that
 * passed those checks. linkTexts turns the links back into encoded text.
 */
#include "Tivani/App/LaunchArguments.h"

#include "Tivani/App/AppLink.h"

#include <algorithm>

namespace orvo::app {
namespace {

bool isActionName(const QString& text) {
    if (text.isEmpty() || text.size() > LaunchArguments::maximumActionNameLength)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar character) {
        return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z');
    });
}

} // namespace

LaunchArguments LaunchArguments::parse(const QStringList& arguments) {
    LaunchArguments result;
    const QString actionPrefix = QLatin1String(actionOption) + u'=';
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (argument == QLatin1String(loginOption)) {
            result.launchedAtLogin = true;
        } else if (argument == QLatin1String(actionOption) ||
                   argument.startsWith(actionPrefix)) {
            const bool separate = argument == QLatin1String(actionOption);
            if (separate && index + 1 == arguments.size()) {
                // An action option at the very end has no name to take, so it counts as dropped.
                ++result.droppedArguments;
                continue;
            }
            // The separate form consumes the following argument whatever it is, while the joined
            // form takes the text after the equals sign. A later valid name replaces an earlier
            // one.
            const QString name = separate ? arguments.at(++index) : argument.mid(actionPrefix.size());
            if (isActionName(name))
                result.action = name;
            else
                ++result.droppedArguments;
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
