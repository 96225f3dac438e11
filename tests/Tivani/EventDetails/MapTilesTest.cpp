/*
 * Checks the map shown for an event's place: the choice of zoom, the layout of tiles around a
 * point, and the fetching of tile images. The first two are plain arithmetic on MapTiles. The
 * fetch tests run WebMapTileProvider against a local FakeGraphServer with a temporary cache
 * folder, and count requests to tell a cached tile from a fetched one.
 */
#include "Tivani/EventDetails/MapTileProvider.h"
#include "Tivani/EventDetails/MapTiles.h"

#include "tests/fakes/FakeGraphServer.h"
#include "tests/support/AsyncTestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::app::MapTile;
using orvo::app::MapTiles;
using orvo::app::WebMapTileProvider;
using orvo::test::FakeGraphServer;
using orvo::test::ScriptedReply;

namespace {

TEST(MapTiles, ZoomSpansAboutAKilometreOverTheMapsHeight) {
    // 150 points for 1,000 m: about 6.7 m a point, zoom 14 at Lisbon's latitude.
    const int zoom = MapTiles::zoomSpanning(1000, 150, 38.7);
    EXPECT_EQ(zoom, 14);
    // 156,543.03 is the width in metres of one pixel at the equator at zoom 0 with 256-pixel
    // tiles. It shrinks with the cosine of the latitude and halves with each zoom step. At zoom 14
    // this gives about 7.46 m a point, or some 1,119 m over 150 points.
    const double metresPerPoint = 156'543.03 * std::cos(38.7 * 3.14159265 / 180) / (1 << zoom);
    EXPECT_GE(metresPerPoint * 150, 1000);
    // Below twice the wanted span means one step closer would show less than 1,000 m, here about
    // 559 m, so 14 is the closest zoom that still fits.
    EXPECT_LT(metresPerPoint * 150, 2000);
}

TEST(MapTiles, OnlyTheFewTilesTheMapCoversAroundThePoint) {
    const orvo::core::Coordinates lisbon{38.7092, -9.1366};
    const auto placed = MapTiles::covering(lisbon, 14, QSize(296, 150));
    // The map's 296 points are wider than one 256-pixel tile, so two columns are the least. Its
    // height of 150 can touch at most two rows, and two by two is the upper bound expected here.
    ASSERT_GE(placed.size(), 2u);
    ASSERT_LE(placed.size(), 4u);
    // The point's own pixel is covered, in the middle of the map.
    const QPointF world = MapTiles::worldPixel(lisbon, 14);
    // Without this flag the test would pass when no tile holds the point, since the position
    // checks inside the loop would never run.
    bool covered = false;
    for (const auto& tile : placed) {
        const QPointF inTile(world.x() - tile.tile.x * 256.0, world.y() - tile.tile.y * 256.0);
        if (inTile.x() >= 0 && inTile.x() < 256 && inTile.y() >= 0 && inTile.y() < 256) {
            covered = true;
            // 148 and 75 are half of 296 and 150; the tolerance leaves room for tiles placed at
            // whole points.
            EXPECT_NEAR(tile.rect.left() + inTile.x(), 148, 0.5);
            EXPECT_NEAR(tile.rect.top() + inTile.y(), 75, 0.5);
        }
    }
    EXPECT_TRUE(covered);
}

// Encodes a plain grey tile in memory, so the server's reply is an image that really decodes.
QByteArray png() {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

struct TileServerFixture : ::testing::Test {
    // Every call makes a new provider over the same cache folder, so only what is on disk passes
    // from one to the next.
    std::unique_ptr<WebMapTileProvider> provider() {
        orvo::platform::WebServiceOptions options{server.baseURL(), "OrvoCalendar/1.0 (test)"};
        options.sslConfiguration = server.clientConfiguration();
        return std::make_unique<WebMapTileProvider>(options, cache.path());
    }
    std::optional<QImage> fetch(WebMapTileProvider& tiles, MapTile tile) {
        // A tile that cannot be had is an empty value and not an error. value_or folds the two
        // nested optionals into one.
        auto outcome = orvo::test::waitForOutcome(tiles.tile(tile));
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(std::nullopt);
    }

    FakeGraphServer server;
    QTemporaryDir cache;
};

TEST_F(TileServerFixture, TileIsFetchedOnceThenServedFromTheCache) {
    server.reply(
        "GET", QStringLiteral("14/7773/6288.png"),
        ScriptedReply{
            200, png(), {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=604800"}}});
    EXPECT_TRUE(fetch(*provider(), {14, 7773, 6288}).has_value());
    // Another provider over the same folder, as after a restart.
    EXPECT_TRUE(fetch(*provider(), {14, 7773, 6288}).has_value());
    // One request for two fetches: the reply may be kept for 604,800 seconds, which is seven days,
    // so the second provider answers from the folder.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].header("user-agent").startsWith("OrvoCalendar/"));
}

TEST_F(TileServerFixture, MissingOversizeOrBrokenTilesGiveNone) {
    struct Case {
        const char* name;
        ScriptedReply reply;
    };
    const Case cases[] = {
        {"Missing", ScriptedReply{404, "not found", {}}},
        {"Oversize",
         ScriptedReply{200, QByteArray(WebMapTileProvider::maximumTileBytes + 1, 'x'), {}}},
        {"NotAnImage", ScriptedReply{200, "<html></html>", {{"Content-Type", "image/png"}}}},
    };
    // Gives each case a tile address of its own, 3/1/0 to 3/1/2, so no earlier reply or cached
    // tile can answer for it.
    int y = 0;
    for (const Case& c : cases) {
        server.reply("GET", QStringLiteral("3/1/%1.png").arg(y), c.reply);
        EXPECT_FALSE(fetch(*provider(), {3, 1, y}).has_value()) << c.name;
        ++y;
    }
}

} // namespace
