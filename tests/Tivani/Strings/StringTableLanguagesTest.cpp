/*
 * Runs the translation checker over the whole string table, then tries the checker itself on
 * samples whose verdict is known. Without the second test, a checker that accepted everything
 * would let the first one pass.
 */
#include "Tivani/Strings/StringTable.h"

#include "tests/support/TranslationCheck.h"

#include <gtest/gtest.h>

using orvo::app::StringTable;

namespace {

// Every entry, in every language the table holds, is a text a user of that language reads.
TEST(StringTableLanguages, EveryEntryIsWrittenInItsOwnLanguage) {
    for (int i = 0; i < StringTable::entryCount(); ++i) {
        const StringTable::Entry& entry = StringTable::entries()[i];
        const QString english = QString::fromUtf8(entry.en);
        // An empty answer means no problem. English has no source text to be compared with, so the
        // reference passed is empty.
        EXPECT_EQ(orvo::test::translationProblem(english, QString()), QString())
            << entry.key << " in English";
        // A null pt is skipped, not failed. One that is present is judged against its English, so
        // text left untranslated can be caught.
        if (entry.pt) {
            EXPECT_EQ(orvo::test::translationProblem(QString::fromUtf8(entry.pt), english),
                      QString())
                << entry.key << " in Portuguese: " << entry.pt;
        }
    }
}

TEST(StringTableLanguages, TheCheckCatchesStandInsAndEnglishLeftInPlace) {
    struct Case {
        const char* what;
        const char* translated;
        const char* english;
        bool accepted;
    } cases[] = {
        {"a translation", "Agenda", "Calendar", true},
        {"the stand-in word", "Rovore", "Calendar", false},
        {"the stand-in inside a sentence", "Rovore do trabalho", "Work calendar", false},
        {"English left in place", "Open Settings", "Open Settings", false},
        {"a word both languages share", "URL", "URL", true},
        {"a format without letters", "%@", "%@", true},
    };
    for (const Case& c : cases) {
        // Equal texts are not a problem in themselves: URL against URL is accepted, Open Settings
        // against itself is not.
        const QString problem = orvo::test::translationProblem(QString::fromUtf8(c.translated),
                                                               QString::fromUtf8(c.english));
        EXPECT_EQ(problem.isEmpty(), c.accepted) << c.what;
    }
}

} // namespace
