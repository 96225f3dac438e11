/*
 * Checks how the kit chooses a language, what texts it holds, and how they are filled in and
 * escaped. A language is resolved from the user's preferences and the languages the application
 * offers; a key then gives one text per language, and OrvoKitStrings puts arguments in place of
 * each %@. Loops over allCases() cover a new text without a new test, while the example tables fix
 * exact wording. The application's localizations are set through a static call and affect later
 * calls of current().
 */
#include "OrvoKit/Foundation/OrvoSite.h"
#include "OrvoKit/Texts/OrvoKitStrings.h"
#include "OrvoKit/Texts/OrvoKitText.h"
#include "OrvoKit/Texts/OrvoLanguage.h"
#include "OrvoKit/Texts/PlainToolTip.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/TranslationCheck.h"

#include <gtest/gtest.h>

using namespace orvo::kit;

namespace {

QStringList list(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}

TEST(OrvoLanguage, ResolvePicksTheFirstPreferredLanguageTheApplicationOffers) {
    struct Case {
        const char* name;
        // Tried in order, and the first one that is also offered wins: with "fr-FR" then "es-ES",
        // French is passed over and Spanish chosen. Region and letter case do not matter, so
        // "es-419" counts as Spanish and "EN-GB" as English. A single letter such as "e" is not
        // taken as the start of "en".
        QStringList preferred;
        // An empty list, or one with no language the kit knows such as "fr" and "de", counts as
        // offering all three.
        QStringList available;
        // When no preference can be met the answer is English if it is offered. If only Portuguese
        // is offered, it is Portuguese, so the result is a language the application has.
        OrvoLanguage expected;
    } cases[] = {
        {"Brazilian Portuguese first", list({"pt-BR", "en-US"}), list({"en", "pt-BR", "es"}),
         OrvoLanguage::pt},
        {"unknown preferred language is skipped", list({"fr-FR", "es-ES"}), list({"en", "es"}),
         OrvoLanguage::es},
        {"nothing preferred is offered: English", list({"fr-FR"}), list({"en", "pt"}),
         OrvoLanguage::en},
        {"Spanish preferred but not offered", list({"es"}), list({"en", "pt"}), OrvoLanguage::en},
        {"only Portuguese offered", list({"de"}), list({"pt"}), OrvoLanguage::pt},
        {"empty offer means all three", list({"es-MX"}), {}, OrvoLanguage::es},
        {"empty offer, unknown preference", list({"fr"}), {}, OrvoLanguage::en},
        {"unmapped offer means all three", list({"es-MX"}), list({"fr", "de"}), OrvoLanguage::es},
        {"upper-case identifiers map", list({"EN-GB"}), list({"pt", "en"}), OrvoLanguage::en},
        {"one letter maps to nothing", list({"e", "pt"}), list({"en", "pt"}), OrvoLanguage::pt},
        {"Chinese maps to nothing", list({"zh-Hans", "es-419"}), {}, OrvoLanguage::es},
        {"no preferences, English offered", {}, list({"pt", "en"}), OrvoLanguage::en},
        {"no preferences, no English offered", {}, list({"pt"}), OrvoLanguage::pt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvoLanguageChoice::resolve(c.preferred, c.available), c.expected) << c.name;
}

TEST(OrvoLanguage, CurrentIgnoresTheBaseLocalizationAndReadsTheEnvironmentAtEachCall) {
    // "Base" names no language, which leaves Portuguese as the only offer. The Spanish environment
    // below therefore cannot change the answer.
    OrvoLanguageChoice::setApplicationLocalizations(list({"Base", "pt"}));
    {
        // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG in the usual locale rules.
        // They are given null so that LANG alone decides, whatever the machine running the test
        // has set.
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                                  {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr},
                                                  {"LANG", "es_ES.UTF-8"}};
        EXPECT_EQ(OrvoLanguageChoice::current(), OrvoLanguage::pt);
    }
    // An empty list lifts the limit to Portuguese, so the same Spanish environment now gives
    // Spanish. It also leaves no localizations behind for later tests.
    OrvoLanguageChoice::setApplicationLocalizations({});
    {
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                                  {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr},
                                                  {"LANG", "es_ES.UTF-8"}};
        EXPECT_EQ(OrvoLanguageChoice::current(), OrvoLanguage::es);
    }
    // Only the environment differs from the block before. A remembered answer would still be
    // Spanish here.
    orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                              {"LC_ALL", nullptr},
                                              {"LC_MESSAGES", nullptr},
                                              {"LANG", "pt_BR.UTF-8"}};
    EXPECT_EQ(OrvoLanguageChoice::current(), OrvoLanguage::pt);
}

TEST(OrvoLanguage, RawValuesAreExactAndOrdered) {
    EXPECT_EQ(fromRaw<OrvoLanguage>(u"es"), OrvoLanguage::es);
    // Raw values have to match exactly, unlike the language identifiers given to resolve(), where
    // upper case is accepted.
    EXPECT_EQ(fromRaw<OrvoLanguage>(u"ES"), std::nullopt);
    EXPECT_EQ(fromRaw<OrvoLanguage>(u""), std::nullopt);
    const auto all = allCases<OrvoLanguage>();
    // The order is part of what is promised: Portuguese, English, Spanish. The range is copied
    // into a vector so that it can be compared as a whole.
    EXPECT_EQ((std::vector<OrvoLanguage>(all.begin(), all.end())),
              (std::vector<OrvoLanguage>{OrvoLanguage::pt, OrvoLanguage::en, OrvoLanguage::es}));
    EXPECT_EQ(rawValue(OrvoLanguage::pt), QStringLiteral("pt"));
}

TEST(OrvoKitText, KeysAreTheThirtyCaseNamesInOrder) {
    const auto keys = allCases<OrvoKitText>();
    // Adding or removing a key means changing this count. It is an assertion because the lines
    // below index into the list and would read past the end of a shorter one.
    ASSERT_EQ(keys.size(), 30u);
    EXPECT_EQ(rawValue(keys.front()), QStringLiteral("settings"));
    // The enumerator is written continue_, since continue is a C++ keyword, but its raw value has
    // no underscore.
    EXPECT_EQ(rawValue(keys[17]), QStringLiteral("continue"));
    EXPECT_EQ(rawValue(keys.back()), QStringLiteral("showOrvitoDetail"));
    EXPECT_EQ(fromRaw<OrvoKitText>(u"showOrvito"), OrvoKitText::showOrvito);
    EXPECT_EQ(fromRaw<OrvoKitText>(u"ShowOrvito"), std::nullopt);
    EXPECT_EQ(fromRaw<OrvoKitText>(u""), std::nullopt);
}

TEST(OrvoKitText, TableHoldsTheTextsOfEachLanguage) {
    struct Case {
        OrvoKitText key;
        const char16_t* pt;
        const char16_t* en;
        const char16_t* es;
    } cases[] = {
        {OrvoKitText::settings, u"Ajustes…", u"Settings…", u"Ajustes…"},
        {OrvoKitText::checkForUpdates, u"Procurar atualizações…", u"Check for Updates…",
         u"Buscar actualizaciones…"},
        {OrvoKitText::version, u"Versão %@ · gratuito", u"Version %@ · free",
         u"Versión %@ · gratis"},
        {OrvoKitText::checkForUpdatesButton, u"Procurar atualizações", u"Check for Updates",
         u"Buscar actualizaciones"},
        {OrvoKitText::terms, u"Termos de uso", u"Terms of Use", u"Términos de uso"},
        {OrvoKitText::continue_, u"Continuar", u"Continue", u"Continuar"},
        {OrvoKitText::granted, u"Liberada", u"Granted", u"Concedido"},
        {OrvoKitText::reviewIntroduction, u"Rever introdução", u"Show Introduction Again",
         u"Ver la introducción otra vez"},
        {OrvoKitText::settingsWindowTitle, u"Ajustes do %@", u"%@ Settings", u"Ajustes de %@"},
        {OrvoKitText::appearanceSystem, u"Automático", u"Auto", u"Automático"},
        {OrvoKitText::showOrvito, u"Mostrar o Orvito", u"Show Orvito", u"Mostrar a Orvito"},
    };
    for (const Case& c : cases) {
        const OrvoKitTextTable expected{QString::fromUtf16(c.pt), QString::fromUtf16(c.en),
                                        QString::fromUtf16(c.es)};
        // Compares the three languages at once, so a text placed in the wrong column fails too.
        // The line after it checks that text() picks the right column, using Spanish.
        EXPECT_EQ(table(c.key), expected) << rawValue(c.key).toStdString();
        EXPECT_EQ(text(c.key, OrvoLanguage::es), expected.es);
    }
}

TEST(OrvoKitText, EveryTextUsesOnlyTheObjectPlaceholder) {
    for (const OrvoKitText key : allCases<OrvoKitText>()) {
        const OrvoKitTextTable texts = table(key);
        for (const QString& text : {texts.pt, texts.en, texts.es}) {
            EXPECT_FALSE(text.isEmpty()) << rawValue(key).toStdString();
            // Both counts agree only if every percent sign starts a %@. A text with "100%" would
            // count 1 against 0 and fail.
            EXPECT_EQ(text.count(u'%'), text.count(QStringLiteral("%@"))) << text.toStdString();
        }
        // The same arguments are passed whatever the language, so each translation needs as many
        // places as the English text. Places are filled from the left, so a translation also has
        // to keep the arguments in the same order.
        EXPECT_EQ(texts.pt.count(QStringLiteral("%@")), texts.en.count(QStringLiteral("%@")));
        EXPECT_EQ(texts.es.count(QStringLiteral("%@")), texts.en.count(QStringLiteral("%@")));
    }
    EXPECT_EQ(table(OrvoKitText::credit).en.count(QStringLiteral("%@")), 3);
    EXPECT_EQ(table(OrvoKitText::signature).pt.count(QStringLiteral("%@")), 0);
}

// Every kit text, in each of the kit's languages, is written in that language.
TEST(OrvoKitText, EveryTextIsWrittenInItsOwnLanguage) {
    for (const OrvoKitText key : allCases<OrvoKitText>()) {
        const OrvoKitTextTable texts = table(key);
        const std::string name = rawValue(key).toStdString();
        // An empty result means there is nothing to report; comparing strings makes a failure
        // print the problem itself. English is checked with no reference text, the other two
        // against the English one.
        EXPECT_EQ(orvo::test::translationProblem(texts.en, QString()), QString()) << name;
        EXPECT_EQ(orvo::test::translationProblem(texts.pt, texts.en), QString()) << name;
        EXPECT_EQ(orvo::test::translationProblem(texts.es, texts.en), QString()) << name;
    }
}

// Updates come through the package manager here; the site only has the news. Nothing is
// notarized by another platform's rules.
TEST(OrvoKitText, UpdatesDetailNamesThePackageManagerAndTheSiteHostBare) {
    const OrvoKitTextTable detail = table(OrvoKitText::updatesDetail);
    for (const QString& text : {detail.pt, detail.en, detail.es}) {
        // The host is expected without a scheme in front, which the next check makes sure of.
        EXPECT_TRUE(text.contains(OrvoSite::host())) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("https://")));
        // Only the stem is searched for, so it covers "notarized" as well as "notarizado".
        EXPECT_FALSE(text.contains(QStringLiteral("notari"))) << text.toStdString();
    }
    EXPECT_TRUE(detail.en.contains(QStringLiteral("package manager")));
    EXPECT_TRUE(detail.pt.contains(QStringLiteral("gerenciador de pacotes")));
}

TEST(OrvoKitStrings, FormatFillsPlaceholdersFromTheLeft) {
    struct Case {
        const char* name;
        // Only %@ is a place. There is no escape for it: in "%%@" the first percent sign stays and
        // the rest is replaced, so "x" gives "%x".
        QString pattern;
        // Used up one per place. With two arguments for "[%@|%@|%@]" the last place becomes empty,
        // giving "[a|b|]", and arguments beyond the last place are ignored.
        QStringList arguments;
        // The search goes on after the inserted text, so an argument that is itself "%@" stays as
        // it is and the next argument goes to the pattern's own second place.
        QString expected;
    } cases[] = {
        {"three places, two arguments", QStringLiteral("[%@|%@|%@]"), list({"a", "b"}),
         QStringLiteral("[a|b|]")},
        {"no place keeps the pattern", QStringLiteral("100% sure"), list({"x"}),
         QStringLiteral("100% sure")},
        {"spare arguments dropped", QStringLiteral("%@!"), list({"a", "b"}), QStringLiteral("a!")},
        {"inserted text is not searched again", QStringLiteral("%@ and %@"), list({"%@", "b"}),
         QStringLiteral("%@ and b")},
        {"other percent sequences stay", QStringLiteral("%d %s %%@"), list({"x"}),
         QStringLiteral("%d %s %x")},
        {"adjacent places", QStringLiteral("%@%@"), list({"a", "b"}), QStringLiteral("ab")},
        {"empty pattern", QString(), list({"a"}), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvoKitStrings::format(c.pattern, c.arguments), c.expected) << c.name;
}

TEST(OrvoKitStrings, TextLooksUpAndFillsInTheGivenLanguage) {
    const QString app = QStringLiteral("Orvo Calendar");
    // The plain lookup leaves the placeholder in; the overload below, which takes arguments, fills
    // it.
    EXPECT_EQ(text(OrvoKitText::settingsWindowTitle, OrvoLanguage::en),
              QStringLiteral("%@ Settings"));
    EXPECT_EQ(OrvoKitStrings::text(OrvoKitText::settingsWindowTitle, {app}, OrvoLanguage::en),
              QStringLiteral("Orvo Calendar Settings"));
    EXPECT_EQ(OrvoKitStrings::text(OrvoKitText::settingsWindowTitle, {app}, OrvoLanguage::pt),
              QStringLiteral("Ajustes do Orvo Calendar"));
    EXPECT_EQ(OrvoKitStrings::text(OrvoKitText::quit, {app}, OrvoLanguage::es),
              QStringLiteral("Salir de Orvo Calendar"));
    EXPECT_EQ(OrvoKitStrings::text(OrvoKitText::version, {QStringLiteral("1.2")}, OrvoLanguage::pt),
              QString::fromUtf16(u"Versão 1.2 · gratuito"));
    // The one text here with three places: the name of the work, the year and the holder, in that
    // order.
    EXPECT_EQ(OrvoKitStrings::text(
                  OrvoKitText::credit,
                  {QStringLiteral("Tinyplan"), QStringLiteral("2012"), QStringLiteral("Jane Doe")},
                  OrvoLanguage::en),
              QString::fromUtf16(u"Based on Tinyplan, © 2012 Jane Doe, under the MIT License."));
    // A text without places needs no argument list.
    EXPECT_EQ(OrvoKitStrings::text(OrvoKitText::next, OrvoLanguage::es),
              QStringLiteral("Siguiente"));
}

// The qt tag makes Qt treat the text as rich text every time, instead of guessing from its
// content, and the escaping then makes markup appear as typed. Escaping without the tag could show
// a literal &amp; to the user. An empty text stays empty, without the tag, so Qt has no tooltip to
// show.
TEST(PlainToolTip, ShowsOutsideTextAsTyped) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"Team", "<qt>Team</qt>"},
        {"Eva <b>Bold</b>", "<qt>Eva &lt;b&gt;Bold&lt;/b&gt;</qt>"},
        {"R&D \"A\"", "<qt>R&amp;D &quot;A&quot;</qt>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainToolTip(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

} // namespace
