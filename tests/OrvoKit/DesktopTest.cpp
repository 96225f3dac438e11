/*
 * Checks how the kit reads the desktop around it: setting values as they come over D-Bus, the
 * shared settings object, the drawn symbols, and desktop entry files with their lookup by
 * identifier. Most tests pass values to static functions and compare the results. Two reach
 * further: the settings test changes the process-wide OrvoDesktopSettings, and the lookup test
 * writes a real entry into a temporary folder and points the XDG variables at it.
 */
#include "OrvoKit/Desktop/OrvoColorScheme.h"
#include "OrvoKit/Desktop/OrvoDesktopApplicationDirectory.h"
#include "OrvoKit/Desktop/OrvoDesktopEntry.h"
#include "OrvoKit/Desktop/OrvoDesktopSettings.h"
#include "OrvoKit/Desktop/OrvoSymbols.h"

#include "tests/support/TestEnvironment.h"

#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::kit;

namespace {

// Each level adds one QDBusVariant around the last result, so 2 gives a variant in a variant and 0
// the bare value.
QVariant wrapped(const QVariant& value, int levels) {
    QVariant result = value;
    for (int i = 0; i < levels; ++i)
        result = QVariant::fromValue(QDBusVariant(result));
    return result;
}

// The type of the value counts as well as its number. The text "1" and the Boolean true would both
// convert to 1, which means dark, yet they have to read as no preference. Signed and unsigned
// integers are both accepted, and an unknown or too large number is no preference either.
TEST(OrvoDesktopValues, ColorSchemeFollowsTheAppearanceSettingValues) {
    struct Case {
        const char* name;
        QVariant value;
        OrvoColorScheme expected;
    } cases[] = {
        {"zero", QVariant(0u), OrvoColorScheme::noPreference},
        {"one is dark", QVariant(1u), OrvoColorScheme::dark},
        {"two is light", QVariant(2u), OrvoColorScheme::light},
        {"signed dark", QVariant(1), OrvoColorScheme::dark},
        {"unknown number", QVariant(7u), OrvoColorScheme::noPreference},
        {"huge unsigned", QVariant(qulonglong(1) << 40), OrvoColorScheme::noPreference},
        {"text is not a number", QVariant(QStringLiteral("1")), OrvoColorScheme::noPreference},
        {"Boolean is not a number", QVariant(true), OrvoColorScheme::noPreference},
        {"nothing", QVariant(), OrvoColorScheme::noPreference},
        {"variant in a variant", wrapped(QVariant(1u), 2), OrvoColorScheme::dark},
        {"variant once", wrapped(QVariant(2u), 1), OrvoColorScheme::light},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvoDesktopValues::colorScheme(c.value), c.expected) << c.name;
}

TEST(OrvoDesktopValues, EnableAnimationsIsABooleanOrNothing) {
    // An empty optional does not equal false, so this tells "animations are off" from "no answer".
    // The integer 1 below is no answer, not true.
    EXPECT_EQ(OrvoDesktopValues::enableAnimations(wrapped(QVariant(false), 2)), false);
    EXPECT_EQ(OrvoDesktopValues::enableAnimations(QVariant(true)), true);
    EXPECT_EQ(OrvoDesktopValues::enableAnimations(QVariant(1)), std::nullopt);
    EXPECT_EQ(OrvoDesktopValues::enableAnimations(QVariant()), std::nullopt);
}

TEST(OrvoDesktopSettings, OverridesStandInAndAnnounceChanges) {
    OrvoDesktopSettings& settings = OrvoDesktopSettings::instance();
    std::vector<OrvoColorScheme> schemes;
    const auto connection =
        QObject::connect(&settings, &OrvoDesktopSettings::colorSchemeChanged,
                         [&](OrvoColorScheme scheme) { schemes.push_back(scheme); });
    // Counts as a change only if the scheme is not dark already when the test starts.
    settings.setColorSchemeOverride(OrvoColorScheme::dark);
    // Setting the same scheme again announces nothing, so three calls leave two entries in the
    // list.
    settings.setColorSchemeOverride(OrvoColorScheme::dark);
    settings.setColorSchemeOverride(OrvoColorScheme::light);
    // The settings object outlives this test, and the slot writes to a local vector, so the
    // connection has to go before the vector does.
    QObject::disconnect(connection);
    EXPECT_EQ(schemes,
              (std::vector<OrvoColorScheme>{OrvoColorScheme::dark, OrvoColorScheme::light}));
    settings.setReduceMotionOverride(true);
    EXPECT_TRUE(settings.reduceMotion());
}

TEST(OrvoSymbols, KnownNamesDrawAndUnknownOnesGiveNoImage) {
    for (const char* name :
         {"checkmark", "exclamationmark", "globe", "questionmark.circle", "hand.raised", "doc.text",
          "arrow.up.right", "gearshape", "info.circle", "calendar", "bell", "bell.badge",
          "minus.circle.fill", "envelope", "text.alignleft"}) {
        // Pure red, so that the pixel check below can recognise the requested colour.
        const QPixmap pixmap =
            OrvoSymbols::pixmap(QString::fromLatin1(name), QSize(24, 24), Qt::red);
        ASSERT_FALSE(pixmap.isNull()) << name;
        const QImage image = pixmap.toImage();
        bool drawn = false;
        // A pixmap can have a size and still be blank, so this looks for one pixel that is mostly
        // opaque and clearly red. The limits leave room for the soft edges of thin lines, and the
        // loops stop at the first hit.
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 128 && qRed(image.pixel(x, y)) > 200 &&
                        qGreen(image.pixel(x, y)) < 40;
        EXPECT_TRUE(drawn) << name;
    }
    EXPECT_TRUE(OrvoSymbols::pixmap(QStringLiteral("no.such.symbol"), QSize(24, 24), Qt::red).isNull());
    // A name is not a path: one that would lead back to a known symbol through ".." finds nothing.
    EXPECT_TRUE(OrvoSymbols::icon(QStringLiteral("../symbols/globe"), Qt::red).isNull());
    EXPECT_FALSE(OrvoSymbols::contains(QString()));
}

// A list of 300 rows draws the same symbols hundreds of times: each is rendered once per
// size and colour, and the icon of a symbol in one colour is made once.
TEST(OrvoSymbols, ASymbolIsRenderedOncePerSizeAndColour) {
    // Copies of a pixmap share their cacheKey, while a newly rendered one gets its own. Equal keys
    // therefore show that the same rendering came back, not just one that looks alike. The two
    // unequal cases change the colour and the size in turn.
    const QPixmap first = OrvoSymbols::pixmap(QStringLiteral("globe"), QSize(14, 14), Qt::blue);
    EXPECT_EQ(OrvoSymbols::pixmap(QStringLiteral("globe"), QSize(14, 14), Qt::blue).cacheKey(),
              first.cacheKey());
    EXPECT_NE(OrvoSymbols::pixmap(QStringLiteral("globe"), QSize(14, 14), Qt::red).cacheKey(),
              first.cacheKey());
    EXPECT_NE(OrvoSymbols::pixmap(QStringLiteral("globe"), QSize(16, 16), Qt::blue).cacheKey(),
              first.cacheKey());
    EXPECT_EQ(OrvoSymbols::icon(QStringLiteral("gearshape"), Qt::blue).cacheKey(),
              OrvoSymbols::icon(QStringLiteral("gearshape"), Qt::blue).cacheKey());
}

TEST(OrvoDesktopEntry, ReadsTheDesktopEntryGroupOfAnApplication) {
    const QUrl file = QUrl::fromLocalFile(
        QStringLiteral("/usr/share/applications/com.mavelin.orvo.velkar.desktop"));
    // Packs several rules into one text: the comment line is skipped, "\s" becomes a space,
    // Name[pt] does not replace Name, a repeated Name loses to the first, and the Name in the
    // action group does not count. The expected name is therefore "Orvo Velkar".
    const auto entry = OrvoDesktopEntry::parse(
        "# comment\n[Desktop "
        "Entry]\nType=Application\nName=Orvo\\sVelkar\nName[pt]=Velkar\nName=Second\n"
        "Icon=com.mavelin.orvo.velkar\nDBusActivatable=true\n[Desktop Action new]\nName=Other\n",
        file);
    // The checks below dereference the entry, so an empty result has to end the test here.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("Orvo Velkar"));
    EXPECT_EQ(entry->icon, QStringLiteral("com.mavelin.orvo.velkar"));
    EXPECT_TRUE(entry->dbusActivatable);
    EXPECT_EQ(entry->desktopId(), QStringLiteral("com.mavelin.orvo.velkar"));
}

// Parsing gives no entry at all for these, instead of a partly filled one. The oversized case is a
// complete entry followed by 70 KiB of "#", which would otherwise be a mere comment, so its size
// is what counts. The binary case states its length of 6 because it begins with a zero byte, where
// a plain C string would end.
TEST(OrvoDesktopEntry, RejectsWhatIsNoShownApplication) {
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/x.desktop"));
    struct Case {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"a link", "[Desktop Entry]\nType=Link\nName=X\n"},
        {"hidden", "[Desktop Entry]\nType=Application\nName=X\nHidden=true\n"},
        {"no name", "[Desktop Entry]\nType=Application\n"},
        {"no group", "Type=Application\nName=X\n"},
        {"another group only", "[Desktop Action x]\nType=Application\nName=X\n"},
        {"oversized", "[Desktop Entry]\nType=Application\nName=X\n" + QByteArray(70 * 1024, '#')},
        {"binary noise", QByteArray("\x00\xff[\x01=\n", 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvoDesktopEntry::parse(c.contents, file), std::nullopt) << c.name;
}

TEST(OrvoDesktopApplicationDirectory, FindsEntriesUnderTheDataFoldersByIdentifierOnly) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("applications"));
    QFile file(home.filePath(QStringLiteral("applications/com.mavelin.orvo.pausa.desktop")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Pausa\nExec=pausa\n");
    // Closing writes out what is still buffered, so that the lookup reads the whole entry.
    file.close();
    // The data home is the temporary folder and the system folders are replaced by one that does
    // not exist, so applications installed on the machine cannot affect the result. Set before the
    // directory is made, so that it cannot pick up the old values.
    orvo::test::ScopedEnvironment environment{
        {"XDG_DATA_HOME", home.path().toUtf8().constData()},
        {"XDG_DATA_DIRS", home.filePath(QStringLiteral("none")).toUtf8().constData()}};
    OrvoDesktopApplicationDirectory directory;
    const auto entry = directory.locate(QStringLiteral("com.mavelin.orvo.pausa"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("Pausa"));
    EXPECT_EQ(entry->fileUrl, QUrl::fromLocalFile(file.fileName()));
    // A well-formed identifier without a file gives no entry.
    EXPECT_FALSE(directory.locate(QStringLiteral("com.mavelin.orvo.tinta")));
    // Joined blindly to the applications folder and given its ending, this would name the file
    // written above. It has to be refused because it is not an identifier.
    EXPECT_FALSE(directory.locate(QStringLiteral("../applications/com.mavelin.orvo.pausa")));
    EXPECT_FALSE(directory.locate(QStringLiteral("com.mavelin.orvo.pausa.desktop/..")));
}

TEST(OrvoDesktopApplicationDirectory, ObjectPathOfAnActivatableEntry) {
    // Dots become slashes behind a leading one, and the hyphen becomes an underscore, since a
    // D-Bus object path allows only letters, digits and underscores between its slashes.
    EXPECT_EQ(OrvoDesktopApplicationDirectory::objectPath(QStringLiteral("org.example.my-app")),
              QStringLiteral("/org/example/my_app"));
    EXPECT_TRUE(
        OrvoDesktopApplicationDirectory::isValidApplicationId(QStringLiteral("com.mavelin.orvo")));
    // An identifier needs at least two parts separated by dots; an empty part or a space, as in
    // the next two checks, makes it invalid too.
    EXPECT_FALSE(OrvoDesktopApplicationDirectory::isValidApplicationId(QStringLiteral("single")));
    EXPECT_FALSE(OrvoDesktopApplicationDirectory::isValidApplicationId(QStringLiteral("a..b")));
    EXPECT_FALSE(OrvoDesktopApplicationDirectory::isValidApplicationId(QStringLiteral("a.b c")));
}

} // namespace
