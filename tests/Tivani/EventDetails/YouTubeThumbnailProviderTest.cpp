/*
 * Checks how a video id is taken from a link and how a thumbnail is then fetched for it, with no
 * network involved. The id cases call youTubeVideoId directly. The fetch cases hand
 * YouTubeThumbnailProvider a coroutine made by ScriptedFetch, which answers from a map and records
 * the addresses asked, so a case can tell whether a picture came back and how many requests it
 * took. The wide picture is asked for first, and the standard one only when the wide one gives
 * nothing usable.
 */
#include "Tivani/EventDetails/YouTubeThumbnailProvider.h"

#include "Tivani/EventDetails/YouTubeVideoId.h"
#include "Tivani/Services/NetworkServiceProvider.h"
#include "tests/support/AsyncTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <map>

using orvo::app::NetworkServiceError;
using orvo::app::YouTubeThumbnailProvider;
using orvo::app::youTubeVideoId;

namespace {

struct IdCase {
    const char* name;
    QString url;
    std::optional<QString> id;
};

class VideoIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(VideoIdTest, FindsTheVideoOfALink) {
    const auto id = youTubeVideoId(QUrl(GetParam().url));
    EXPECT_EQ(id.value_or(QStringLiteral("<none>")).toStdString(),
              GetParam().id.value_or(QStringLiteral("<none>")).toStdString());
}

// In the segment case %2F decodes to a slash, so the id reads ../../admin and would climb out of
// its place in the picture address. The 65 letters of the last case are one long run of a
// permitted character, so only their number can rule them out.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoIdTest,
    ::testing::Values(
        IdCase{"ShortLink", QStringLiteral("https://youtu.be/dQw4w9WgXcQ?t=4"),
               QStringLiteral("dQw4w9WgXcQ")},
        IdCase{"ShortLinkBare", QStringLiteral("https://youtu.be"), std::nullopt},
        IdCase{"WatchFirstV", QStringLiteral("https://www.youtube.com/watch?a=1&v=abc_-9&v=zzz"),
               QStringLiteral("abc_-9")},
        IdCase{"MobileHostUpperCase", QStringLiteral("http://M.YouTube.com/watch?v=x1"),
               QStringLiteral("x1")},
        IdCase{"TrailingSlash", QStringLiteral("https://youtube.com/watch/?v=x1"), std::nullopt},
        IdCase{"EmbedPath", QStringLiteral("https://youtube.com/embed/x1"), std::nullopt},
        IdCase{"OtherSite", QStringLiteral("https://example.com/watch?v=x1"), std::nullopt},
        IdCase{"IdThatWouldLeaveItsSegment",
               QStringLiteral("https://youtube.com/watch?v=..%2F..%2Fadmin"), std::nullopt},
        IdCase{"IdTooLong", QStringLiteral("https://youtu.be/") + QString(65, QChar(u'a')),
               std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Encodes a real picture, because the provider must be able to decode it. The buffer writes
// straight into data and has to be open for writing before the image is saved.
QByteArray png() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Answers each address as scripted: a body, or a failure when none is given.
struct ScriptedFetch {
    std::map<QString, QByteArray> bodies;
    std::vector<QString> asked;

    // The returned function keeps a pointer to this object, so the object must outlive the
    // provider that holds the function. The co_return makes the lambda a coroutine, so the throw
    // surfaces where the task is awaited and not where it is created.
    YouTubeThumbnailProvider::Fetch fetch() {
        return [this](QUrl url) -> QCoro::Task<QByteArray> {
            asked.push_back(url.toString());
            const auto found = bodies.find(url.toString());
            if (found == bodies.end())
                throw NetworkServiceError(QStringLiteral("404"));
            co_return found->second;
        };
    }
};

// The two addresses for the id abc, in the order they are tried. They serve as map keys, so they
// must equal the text of the requested address exactly.
const QString wide = QStringLiteral("https://i.ytimg.com/vi/abc/hq720.jpg");
const QString standard = QStringLiteral("https://i.ytimg.com/vi/abc/hqdefault.jpg");

struct FetchCase {
    const char* name;
    std::map<QString, QByteArray> bodies;
    bool gotImage;
    std::size_t asked;
};

class ThumbnailFetchTest : public ::testing::TestWithParam<FetchCase> {};

TEST_P(ThumbnailFetchTest, FetchesTheFirstPictureThatDecodes) {
    ScriptedFetch server{GetParam().bodies, {}};
    YouTubeThumbnailProvider provider(server.fetch());
    const auto outcome = orvo::test::waitForOutcome(
        provider.fetchThumbnail(QUrl(QStringLiteral("https://youtu.be/abc"))));
    // Failed downloads are not errors to the caller: with both addresses answering 404 the task
    // still ends normally, holding no picture.
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->has_value(), GetParam().gotImage);
    EXPECT_EQ(server.asked.size(), GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbnailFetchTest,
    ::testing::Values(FetchCase{"WidePicture", {{wide, png()}}, true, 1},
                      FetchCase{"MissingWideFallsBack", {{standard, png()}}, true, 2},
                      FetchCase{"NotAnImage", {{wide, "<html>"}, {standard, "GIF89a"}}, false, 2},
                      FetchCase{
                          "Oversize",
                          {{wide, QByteArray(YouTubeThumbnailProvider::maximumBytes + 1, 'x')}},
                          false,
                          2},
                      FetchCase{"NothingThere", {}, false, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A link without a video id ends with no picture before any request is made, even when the caller
// skips canFetchThumbnail.
TEST(ThumbnailProvider, LinkWithoutVideoAsksNothing) {
    ScriptedFetch server;
    YouTubeThumbnailProvider provider(server.fetch());
    EXPECT_FALSE(provider.canFetchThumbnail(QUrl(QStringLiteral("https://example.com/v"))));
    const auto outcome = orvo::test::waitForOutcome(
        provider.fetchThumbnail(QUrl(QStringLiteral("https://example.com/v"))));
    EXPECT_FALSE(outcome.value->has_value());
    EXPECT_TRUE(server.asked.empty());
}

} // namespace
