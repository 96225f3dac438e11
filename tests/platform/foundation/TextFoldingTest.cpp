/*
 * Checks how texts are reduced to a form without case, accents or both. The options choose the
 * steps, a locale can change the case step, and the result is recomposed to NFC even when no
 * option is set.
 */
#include "platform/foundation/TextFolding.h"

#include <gtest/gtest.h>

using namespace orvo::platform;

namespace {

// Accents are found by canonical decomposition: "ó" and "ź" split and lose their marks, but "ł"
// does not split, so "łódź" becomes "łodz". Case folding goes further than lowercasing, as "ß"
// becomes "ss" and the six letters of "Straße" become seven.
TEST(TextFolding, FoldsCaseAndDiacritics) {
    const FoldingOptions both{.caseInsensitive = true, .diacriticInsensitive = true};
    // The option left out has to default to off: this set must keep the accent of "élan", and the
    // next one the capital of "Dvorak".
    const FoldingOptions caseOnly{.caseInsensitive = true};
    const FoldingOptions diacriticsOnly{.diacriticInsensitive = true};
    struct Case {
        const char* what;
        QString text;
        FoldingOptions options;
        QString expected;
    } cases[] = {
        {"Czech word", QStringLiteral("Zítra"), both, QStringLiteral("zitra")},
        {"decomposed input", QString::fromUtf16(u"Zi\u0301tra"), both, QStringLiteral("zitra")},
        {"háček and kroužek", QStringLiteral("PŮLNOČNÍ"), both, QStringLiteral("pulnocni")},
        {"Portuguese", QStringLiteral("Março às"), both, QStringLiteral("marco as")},
        {"case only keeps accents, recomposed", QString::fromUtf16(u"E\u0301LAN"), caseOnly,
         QStringLiteral("élan")},
        {"sharp s folds to ss", QStringLiteral("Straße"), caseOnly, QStringLiteral("strasse")},
        {"diacritics only keeps case", QStringLiteral("Dvořák"), diacriticsOnly,
         QStringLiteral("Dvorak")},
        {"letters without a decomposition stay", QStringLiteral("Øresund łódź"), both,
         QStringLiteral("øresund łodz")},
        {"dotted capital I loses its dot", QStringLiteral("İstanbul"), both,
         QStringLiteral("istanbul")},
        {"nothing to fold", QStringLiteral("10:30"), both, QStringLiteral("10:30")},
        {"empty", QString(), both, QString()},
        {"no options still gives NFC", QString::fromUtf16(u"e\u0301"), {}, QStringLiteral("é")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folding(c.text, c.options), c.expected) << c.what;
}

// The same word folds differently under two locales, so folded texts are comparable only when both
// were folded with the same one.
TEST(TextFolding, TurkishFoldsTheDotlessI) {
    const FoldingOptions caseOnly{.caseInsensitive = true};
    EXPECT_EQ(folding(QStringLiteral("ISPARTA"), caseOnly, Locale(QStringLiteral("tr_TR"))),
              QStringLiteral("ısparta"));
    EXPECT_EQ(folding(QStringLiteral("ISPARTA"), caseOnly, Locale(QStringLiteral("pt_BR"))),
              QStringLiteral("isparta"));
}

TEST(TextFolding, RemovingDiacriticsAndPrecomposing) {
    EXPECT_EQ(removingDiacritics(QStringLiteral("Amanhã à tarde")),
              QStringLiteral("Amanha a tarde"));
    EXPECT_EQ(precomposed(QString::fromUtf16(u"c\u030Ca")), QStringLiteral("ča"));
    // A lone surrogate passes through untouched.
    const QString lone = QString(QChar(0xDC00)) + u'á';
    // Malformed UTF-16 does not stop the work: the "á" after the surrogate still loses its accent.
    EXPECT_EQ(removingDiacritics(lone), QString(QChar(0xDC00)) + u'a');
}

} // namespace
