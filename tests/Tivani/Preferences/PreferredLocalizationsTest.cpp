/*
 * Runs preferredLocalizations over a table of user preferences against one fixed list of four
 * localisations. The expected results follow the order of the preferences and use the spelling of
 * the available list, so "PT_br" comes back as "pt-BR".
 */
#include "Tivani/Preferences/PreferredLocalizations.h"

#include <gtest/gtest.h>

using orvo::app::preferredLocalizations;

namespace {

TEST(PreferredLocalizations, TheApplicationsLocalisationsInTheOrderTheUserPrefersThem) {
    const QStringList available{"en", "pt-BR", "cs", "zh-Hans"};
    struct Case {
        const char* what;
        QStringList preferred;
        QStringList chosen;
    };
    const Case cases[] = {
        {"exact tags, in the user's order", {"pt-BR", "en"}, {"pt-BR", "en"}},
        {"underscores and case do not matter", {"PT_br"}, {"pt-BR"}},
        {"a localisation whose tag begins the language's",
         {"zh-Hans-CN", "en-GB"},
         {"zh-Hans", "en"}},
        {"the same base language", {"pt-PT", "cs-CZ"}, {"pt-BR", "cs"}},
        {"unknown languages are passed over", {"de", "cs"}, {"cs"}},
        {"each localisation once", {"en-US", "en-GB"}, {"en"}},
        {"nothing matched: the fallback", {"de", "fr"}, {"en"}},
        {"no preferences: the fallback", {}, {"en"}},
    };
    // Both "en-US" and "en-GB" lead to "en", which is expected once; "de" and "fr" lead nowhere,
    // so the fallback "en" stands alone.
    for (const Case& c : cases)
        EXPECT_EQ(preferredLocalizations(available, c.preferred), c.chosen) << c.what;
}

} // namespace
