/*
 * Checks that the string accessors agree with the table behind them and that the table's texts
 * keep its rules. The accessors are compared with a lookup in whatever language is current, while
 * the tests of fixed texts name their language or skip when it is not English. The last tests walk
 * the entries by index, reading en directly and pt only where it is not null.
 */
#include "Tivani/Strings/Strings.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <utility>

using orvo::app::StringTable;
namespace Strings = orvo::app::Strings;

namespace {

using Language = StringTable::Language;

// The parts of a dotted key become nested namespaces and a function, in camel case. A part that
// begins with a digit gains an underscore: 10_minutes_before is reached as _10MinutesBefore.
TEST(Strings, AccessorsFollowTheirKeys) {
    EXPECT_EQ(Strings::AccessRequired::openSettings(),
              *StringTable::lookup(u"access_required.open_settings", StringTable::language()));
    EXPECT_EQ(
        Strings::Event::Editor::Alert::_10MinutesBefore(),
        *StringTable::lookup(u"event.editor.alert.10_minutes_before", StringTable::language()));
    EXPECT_EQ(Strings::Settings::calendar(),
              *StringTable::lookup(u"settings.calendar", StringTable::language()));
    EXPECT_EQ(Strings::Settings::Calendar::weekCount(),
              *StringTable::lookup(u"settings.calendar.week_count", StringTable::language()));
    EXPECT_EQ(Strings::Settings::NextEvent::GrabAttention::startAt5min(),
              *StringTable::lookup(u"settings.next_event.grab_attention.start_at_5min",
                                   StringTable::language()));
}

TEST(Strings, TheTableHoldsEveryKeyOnceInOrder) {
    ASSERT_EQ(StringTable::entryCount(), 172);
    // Strictly less between neighbours proves both order and uniqueness, since equal keys would
    // compare as 0. The comparison goes by bytes, so settings.calendar comes before
    // settings.calendar.week_count.
    for (int i = 1; i < StringTable::entryCount(); ++i)
        EXPECT_LT(qstrcmp(StringTable::entries()[i - 1].key, StringTable::entries()[i].key), 0)
            << StringTable::entries()[i].key;
}

TEST(Strings, TextsInBothLanguages) {
    struct Case {
        const char16_t* key;
        Language language;
        const char* expected;
    };
    const Case cases[] = {
        {u"settings.tab.keyboard", Language::en, "Shortcuts"},
        {u"settings.tab.keyboard", Language::pt, "Atalhos"},
        {u"calendars.source.others", Language::pt, "Outros"},
        {u"formatter.events.singular", Language::en, "1 event"},
        {u"settings.next_event.ignore_maybe", Language::en, "Ignore \"maybe\" status"},
        {u"event_list.shown_of_total", Language::pt, "%1$@ de %2$@ mostrados"},
    };
    // lookup returns the stored text with its placeholders unfilled, as the last case shows, and
    // an empty optional for an unknown key.
    for (const Case& c : cases)
        EXPECT_EQ(StringTable::lookup(c.key, c.language), QString::fromUtf8(c.expected))
            << QString::fromUtf16(c.key).toStdString();
    EXPECT_FALSE(StringTable::lookup(u"no.such.key", Language::en).has_value());
}

TEST(Strings, FormattingFunctionsTakeOneArgumentOfAnyKind) {
    // The formatting functions take no language, so the English results below hold only when the
    // current language is English.
    if (StringTable::language() != Language::en)
        GTEST_SKIP() << "the user's language is not English";
    EXPECT_EQ(Strings::Formatter::Events::plural(3), QStringLiteral("3 events"));
    EXPECT_EQ(Strings::Formatter::Date::Relative::in(QStringLiteral("5 min")),
              QStringLiteral("in 5 min"));
    EXPECT_EQ(Strings::AutoUpdate::newVersion("1.2"), QStringLiteral("New version available: 1.2"));
    EXPECT_EQ(Strings::EventList::shownOfTotal(12, 40), QStringLiteral("12 of 40 shown"));
}

TEST(Strings, ThePortugueseIsChosenByTheFirstLanguageTheApplicationKnows) {
    // The list is read in order of preference: de is passed over and pt-BR then gives pt, while
    // en-GB ahead of pt-BR settles on en. An empty list falls back to en.
    EXPECT_EQ(StringTable::languageFor({QStringLiteral("pt-PT")}), Language::pt);
    EXPECT_EQ(StringTable::languageFor({QStringLiteral("de"), QStringLiteral("pt-BR")}),
              Language::pt);
    EXPECT_EQ(StringTable::languageFor({QStringLiteral("en-GB"), QStringLiteral("pt-BR")}),
              Language::en);
    EXPECT_EQ(StringTable::languageFor({}), Language::en);
}

// Each formatting text keeps exactly one placeholder in both languages, or the same numbered
// ones; constant texts none.
TEST(Strings, PlaceholdersMatchInBothLanguages) {
    // Counts the numbered placeholders as a pair, so a translation may reorder them but not drop
    // or repeat one: "%1$@ de %2$@ mostrados" gives (1, 1).
    const auto numbered = [](const char* text) {
        const QString whole = QString::fromUtf8(text);
        return std::make_pair(whole.count(QStringLiteral("%1$@")),
                              whole.count(QStringLiteral("%2$@")));
    };
    for (int i = 0; i < StringTable::entryCount(); ++i) {
        const auto& entry = StringTable::entries()[i];
        // This count does not include the numbered form, because %1$@ has characters between the
        // percent sign and the at sign.
        const qsizetype english = QString::fromUtf8(entry.en).count(QStringLiteral("%@"));
        EXPECT_LE(english, 1) << entry.key;
        if (entry.pt) {
            EXPECT_EQ(QString::fromUtf8(entry.pt).count(QStringLiteral("%@")), english)
                << entry.key;
            EXPECT_EQ(numbered(entry.pt), numbered(entry.en)) << entry.key;
        }
    }
}

// The texts speak of this desktop: no other system's names, settings or modifier symbols,
// and the application by its own name.
TEST(Strings, NoTextNamesAnotherPlatform) {
    // Matching is case-sensitive. Mac needs word boundaries, so a longer word holding it passes,
    // whereas Dock is matched inside longer words too.
    const QRegularExpression foreign(
        QStringLiteral("macOS|\\bMac\\b|System Settings|Ajustes do Sistema|Tivani|[⌘⌥⌃]|Dock"));
    for (int i = 0; i < StringTable::entryCount(); ++i) {
        const auto& entry = StringTable::entries()[i];
        EXPECT_FALSE(foreign.match(QString::fromUtf8(entry.en)).hasMatch()) << entry.key;
        if (entry.pt) {
            EXPECT_FALSE(foreign.match(QString::fromUtf8(entry.pt)).hasMatch()) << entry.key;
        }
    }
}

} // namespace
