// The avatars and the photo-permission button offscreen, with photo sources faked, in the
// light and the dark appearance.
#include "Tivani/People/AttendeeAvatar.h"
#include "Tivani/People/LocalPersonPhotoFetching.h"
#include "Tivani/People/PeoplePhotos.h"
#include "Tivani/People/PeoplePhotosPermissionButton.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "Tivani/MonthGrid/CalendarTheme.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/Tivani/People/TestPortrait.h"
#include "tests/support/Screenshot.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;

namespace orvo::test {
namespace {

// With the variable set to /tmp/out the pictures go to /tmp/out/Tivani/EditorSections; when it is
// empty the compile-time directory is used as it is.
QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    path = path.isEmpty() ? QStringLiteral(ORVO_PEOPLE_TEST_OUTPUT_DIR)
                          : path + QStringLiteral("/Tivani/EditorSections");
    QDir().mkpath(path);
    return QDir(path);
}

// A photo source backed by a table. Each request is noted in asked, also when nothing is found, so
// a test can tell a source that was not consulted from one that had no photo. The lookup is exact:
// a key must be spelled as the caller passes the address.
class TableFetcher : public LocalPersonPhotoFetching {
public:
    QHash<QString, QByteArray> photos;
    QStringList asked;
    bool hasAccess() const override { return true; }
    // Nothing is awaited inside, so the coroutine runs to its end without suspending. An empty
    // optional means that the person has no photo.
    QCoro::Task<std::optional<QByteArray>> photo(QString email) override {
        asked.append(email);
        if (photos.contains(email))
            co_return photos.value(email);
        co_return std::nullopt;
    }
};

// One address has a photo only in the local source and the other only in the remote one, so
// whether a photo appears tells which source was consulted.
class AvatarTest : public ::testing::Test {
protected:
    AvatarTest() {
        local->photos.insert(QStringLiteral("ana@work.example"),
                             portrait(QColor(0x4A, 0x7B, 0x9D)));
        remote->photos.insert(QStringLiteral("rita@work.example"),
                              portrait(QColor(0x8E, 0x5A, 0x9B)));
        photos.setFetcherOverride(remote);
        // The list is read on each call, so a test grants the permission by assigning to scopes.
        photos.setGrantedScopesOverride([this] { return scopes; });
    }

    QTemporaryDir folder;
    // Built from the path of folder, which must therefore be declared above it.
    std::shared_ptr<core::PersonPhotoCache> cache = std::make_shared<core::PersonPhotoCache>(
        folder.path(), PeoplePhotos::cacheTimeToLive, PeoplePhotos::cacheMemoryEntries);
    platform::InMemoryUserDefaults defaults;
    std::shared_ptr<TableFetcher> local = std::make_shared<TableFetcher>();
    std::shared_ptr<TableFetcher> remote = std::make_shared<TableFetcher>();
    QStringList scopes;
    // Last, because its initializer uses the cache, the defaults and the local source; it is also
    // destroyed before them.
    PeoplePhotos photos{cache, defaults, local};
};

TEST_F(AvatarTest, InitialsComeFromTheTextsAlone) {
    struct Case {
        const char* what;
        std::optional<QString> name;
        std::optional<QString> email;
        const char* initials;
    } cases[] = {
        {"a name", QStringLiteral("Ana Souza"), QStringLiteral("ana@work.example"), "AS"},
        {"an address of two words", std::nullopt, QStringLiteral("joao.lima@x.com"), "JL"},
        {"a name that is an address", QStringLiteral("rita.lee@x.com"), std::nullopt, "RL"},
        {"only punctuation", QStringLiteral("-- !"), std::nullopt, "?"},
        {"nothing", std::nullopt, std::nullopt, "?"},
    };
    for (const Case& c : cases) {
        AttendeeAvatar avatar(c.name, c.email, 24, false, &photos);
        EXPECT_EQ(avatar.initials(), QString::fromUtf8(c.initials)) << c.what;
    }
}

TEST_F(AvatarTest, OnePersonHasOneColourEverywhere) {
    auto colour = [this](std::optional<QString> name, std::optional<QString> email) {
        return AttendeeAvatar(std::move(name), std::move(email), 24, false, &photos).color();
    };
    // The address decides, whatever its case and whatever the name.
    EXPECT_EQ(colour(QStringLiteral("Ana Souza"), QStringLiteral("Ana@Work.example")),
              colour(std::nullopt, QStringLiteral("ana@work.example")));
    // Without an address the name decides, as if it were the key.
    EXPECT_EQ(colour(QStringLiteral("Ana Souza"), std::nullopt),
              colour(std::nullopt, QStringLiteral("ana souza")));
    // With neither name nor address there is no key to choose by, and the colour must still be one
    // of the palette.
    const auto& palette = CalendarTheme::avatarPalette();
    EXPECT_NE(std::find(palette.begin(), palette.end(), colour(std::nullopt, std::nullopt)),
              palette.end());
}

TEST_F(AvatarTest, ThePhotoReplacesTheInitialsOnceFound) {
    AttendeeAvatar avatar(QStringLiteral("Ana"), QStringLiteral("ana@work.example"), 32, false,
                          &photos);
    // Building the avatar is not enough to give it a photo; the wait below starts after it has
    // been shown.
    EXPECT_FALSE(avatar.hasPhoto());
    avatar.show();
    EXPECT_TRUE(processEventsUntil([&] { return avatar.hasPhoto(); }));

    // A second avatar of the person finds the photo in memory, before any wait.
    AttendeeAvatar again(QStringLiteral("Ana"), QStringLiteral("ana@work.example"), 32, false,
                         &photos);
    again.show();
    EXPECT_TRUE(again.hasPhoto());
}

TEST_F(AvatarTest, GraphIsNeverAskedWhenTheCallerSaysNo) {
    // The permission is granted, so the false passed as the avatar's fourth argument is the only
    // thing that keeps the remote source out.
    scopes = {QStringLiteral("User.ReadBasic.All")};
    AttendeeAvatar avatar(QStringLiteral("Rita"), QStringLiteral("rita@work.example"), 32, false,
                          &photos);
    avatar.show();
    // Waits until the local source was asked; otherwise the empty remote list could just mean that
    // the lookup had not begun. The extra pass lets a follow-up request come through if there were
    // one.
    processEventsUntil([&] { return !local->asked.isEmpty(); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(remote->asked.isEmpty());
    EXPECT_FALSE(avatar.hasPhoto());
}

TEST_F(AvatarTest, AvatarsOnScreenReloadWhenThePermissionChanges) {
    AttendeeAvatar avatar(QStringLiteral("Rita"), QStringLiteral("rita@work.example"), 32, true,
                          &photos);
    avatar.show();
    processEventsUntil([&] { return !local->asked.isEmpty(); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(avatar.hasPhoto()); // no permission yet

    scopes = {QStringLiteral("User.ReadBasic.All")};
    // Assigning scopes notifies nobody, so this call is what makes the avatar on screen load
    // again.
    photos.allowAskingAgain(); // any change of the permission raises the generation

    EXPECT_TRUE(processEventsUntil([&] { return avatar.hasPhoto(); }));
    // One request in total: none while the permission was absent and one after the change.
    EXPECT_EQ(remote->asked.size(), 1);
}

TEST_F(AvatarTest, ThePermissionButtonShowsOnlyWhileThePermissionCanBeOffered) {
    QWidget parent;
    auto* button = new PeoplePhotosPermissionButton(&photos, &parent);
    parent.show();
    EXPECT_TRUE(button->isVisible()); // scopes overridden, none granted

    scopes = {QStringLiteral("User.ReadBasic.All")};
    photos.allowAskingAgain();
    EXPECT_FALSE(button->isVisible()); // granted

    // Built without the fetcher and scope overrides of the fixture, so there is no permission to
    // offer.
    PeoplePhotos withoutAccount(cache, defaults, local);
    auto* absent = new PeoplePhotosPermissionButton(&withoutAccount, &parent);
    EXPECT_FALSE(absent->isVisible());
}

// The name ends up both in the test's name and in the picture's file name, so it has to be made of
// characters that GoogleTest accepts there.
struct Appearance {
    const char* name;
    OrvoColorScheme scheme;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second Test base.
class AvatarScreens : public AvatarTest, public ::testing::WithParamInterface<Appearance> {
protected:
    void SetUp() override {
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    void TearDown() override {
        // The forced scheme is shared by the process and would otherwise carry over into later
        // tests.
        OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }
};

TEST_P(AvatarScreens, AvatarsOfEverySizeAndThePermissionButton) {
    QWidget panel;
    auto* column = new QVBoxLayout(&panel);
    struct Person {
        std::optional<QString> name;
        std::optional<QString> email;
    };
    // Covers a photo, initials from a name, initials from an address, a pair of wide letters and
    // the question mark.
    const Person people[] = {
        {QStringLiteral("Ana Souza"), QStringLiteral("ana@work.example")},
        {QStringLiteral("Bruno Lima"), QStringLiteral("bruno@work.example")},
        {std::nullopt, QStringLiteral("joao.novak@example.com")},
        {QStringLiteral("Wolfgang Mmmm"), QStringLiteral("w@example.com")},
        {std::nullopt, std::nullopt},
    };
    std::vector<AttendeeAvatar*> avatars;
    // Four sizes times five people give twenty avatars, one row for each size.
    for (const int size : {16, 24, 32, 48}) {
        auto* row = new QHBoxLayout;
        for (const Person& person : people) {
            auto* avatar = new AttendeeAvatar(person.name, person.email, size, false, &photos);
            avatars.push_back(avatar);
            row->addWidget(avatar);
        }
        row->addStretch();
        // The row was created without a parent; adding it hands it to the column, and its avatars
        // become children of the panel.
        column->addLayout(row);
    }
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Participants")));
    heading->addStretch();
    heading->addWidget(new PeoplePhotosPermissionButton(&photos));
    column->addLayout(heading);
    panel.resize(320, 220);
    panel.show();
    // front() is the first person at size 16, the only one of the five with a photo in the local
    // table. Waiting on anyone else would run to the time limit.
    processEventsUntil([&] { return avatars.front()->hasPhoto(); });

    saveScreenshot(&panel, outputDirectory(),
                   QStringLiteral("avatars-") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Appearances, AvatarScreens,
                         ::testing::Values(Appearance{"light", OrvoColorScheme::light},
                                           Appearance{"dark", OrvoColorScheme::dark}),
                         [](const ::testing::TestParamInfo<Appearance>& appearance) {
                             return std::string(appearance.param.name);
                         });

} // namespace
} // namespace orvo::test
