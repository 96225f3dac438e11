/*
 * Checks how command-line arguments are sorted into a login mark, links, a named action and a
 * count of dropped ones, and what follows from that for an application already running. The link
 * filter is tested on its own first, since parsing relies on the same distinction between the
 * application's links and other text. Rows pass plain argument lists without a program name.
 */
#include "Tivani/App/LaunchArguments.h"

#include "Tivani/App/AppLink.h"

#include <gtest/gtest.h>

using orvo::app::AppLink;
using orvo::app::LaunchArguments;

namespace {

TEST(AppLink, TakesOnlyShortLinksOfTheApplicationsSchemes) {
    // The prefix has 19 characters, so the whole text has 4115 and is too long although its scheme
    // is right.
    const QString longDay = QStringLiteral("orvocalendar://dia/") + QString(4096, u'1');
    struct Case {
        const char* name;
        QString text;
        bool accepted;
    };
    const Case cases[] = {
        {"a day", QStringLiteral("orvocalendar://dia/2025-11-20"), true},
        {"the widget's link", QStringLiteral("orvoagenda://agenda"), true},
        {"scheme in capitals", QStringLiteral("OrvoCalendar://hoje"), true},
        {"just under the cap", QStringLiteral("orvoagenda://a/") + QString(4096 - 15, u'x'), true},
        {"over the cap", longDay, false},
        {"web", QStringLiteral("https://example.com/"), false},
        {"a file", QStringLiteral("file:///etc/passwd"), false},
        {"a shell-looking text", QStringLiteral("orvocalendar://x; rm -rf ~"), false},
        {"javascript", QStringLiteral("javascript:alert(1)"), false},
        {"no scheme", QStringLiteral("dia/2025-11-20"), false},
        {"empty", QString(), false},
        {"a scheme that merely begins like ours", QStringLiteral("orvocalendarx://hoje"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppLink::accept(c.text).has_value(), c.accepted) << c.name;
}

TEST(LaunchArguments, SplitsTheLoginMarkFromLinksAndCountsTheRest) {
    struct Case {
        const char* name;
        QStringList arguments;
        bool atLogin;
        QStringList links;
        int dropped;
    };
    // Something refused is counted, not reported as an error: the web address and the file path
    // give 2 while the link between them is kept. An option meant for Qt is neither a link nor
    // counted as dropped.
    const Case cases[] = {
        {"nothing", {}, false, {}, 0},
        {"the autostart entry", {QStringLiteral("--login")}, true, {}, 0},
        {"a clicked link",
         {QStringLiteral("orvocalendar://dia/2025-11-20")},
         false,
         {QStringLiteral("orvocalendar://dia/2025-11-20")},
         0},
        {"links of other schemes are dropped",
         {QStringLiteral("https://example.com"), QStringLiteral("orvoagenda://agenda"),
          QStringLiteral("/tmp/file.ics")},
         false,
         {QStringLiteral("orvoagenda://agenda")},
         2},
        {"other options are left to Qt",
         {QStringLiteral("--style=fusion"), QStringLiteral("--login")},
         true,
         {},
         0},
    };
    for (const Case& c : cases) {
        const LaunchArguments parsed = LaunchArguments::parse(c.arguments);
        EXPECT_EQ(parsed.action, std::nullopt) << c.name;
        EXPECT_EQ(parsed.launchedAtLogin, c.atLogin) << c.name;
        EXPECT_EQ(parsed.linkTexts(), c.links) << c.name;
        EXPECT_EQ(parsed.droppedArguments, c.dropped) << c.name;
    }
}

} // namespace

TEST(LaunchArguments, ANamedActionIsAShortWordOfLetters) {
    struct Case {
        const char* name;
        QStringList arguments;
        std::optional<QString> action;
        int dropped;
    };
    // The name may follow as its own argument or after an equals sign. A refused name counts once
    // together with its option, so "--action" and "rm -rf /" give 1, not 2. A name of 65 letters
    // is already too long. An accepted name uses up its argument, so the link after it is still
    // read as a link.
    const Case cases[] = {
        {"as two arguments", {QStringLiteral("--action"), QStringLiteral("quickEntry")},
         QStringLiteral("quickEntry"), 0},
        {"as one", {QStringLiteral("--action=openAgendaWindow")},
         QStringLiteral("openAgendaWindow"), 0},
        {"with no name", {QStringLiteral("--action")}, std::nullopt, 1},
        {"a name that is not a word", {QStringLiteral("--action"), QStringLiteral("rm -rf /")},
         std::nullopt, 1},
        {"a name too long", {QStringLiteral("--action=") + QString(65, u'a')}, std::nullopt, 1},
        {"beside a link",
         {QStringLiteral("--action"), QStringLiteral("newEvent"),
          QStringLiteral("orvocalendar://hoje")},
         QStringLiteral("newEvent"), 0},
    };
    for (const Case& c : cases) {
        const LaunchArguments parsed = LaunchArguments::parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << c.name;
        EXPECT_EQ(parsed.droppedArguments, c.dropped) << c.name;
    }
}

TEST(LaunchArguments, OnlyAStartWithNothingDroppedAsksToBeShownAgain) {
    struct Case {
        const char* name;
        QStringList arguments;
        bool reopens;
    };
    // A bare start or a login start asks for the running application to be shown. One refused
    // argument is enough to prevent that, so a stray web address does not bring up a window. An
    // accepted link also gives false, because opening it takes the place of showing the
    // application again.
    const Case cases[] = {
        {"no arguments", {}, true},
        {"the autostart entry", {QStringLiteral("--login")}, true},
        {"a web address", {QStringLiteral("https://example.com/")}, false},
        {"a file", {QStringLiteral("file:///tmp/a.ics")}, false},
        {"a broken link", {QStringLiteral("orvocalendar://x; rm -rf ~")}, false},
        {"an action without its name", {QStringLiteral("--action")}, false},
        {"a link of ours, which is opened instead", {QStringLiteral("orvoagenda://agenda")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchArguments::parse(c.arguments).asksToReopen(), c.reopens) << c.name;
}
