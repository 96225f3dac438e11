/*
 * Checks the test that decides from the leading bytes and the length whether a downloaded body can
 * be a person's photo.
 */
#include "RoridoDizi/Microsoft/Photos/PersonPhotoBytes.h"

#include <gtest/gtest.h>

using orvo::core::isPlausiblePersonPhoto;
using orvo::core::kMaxPersonPhotoBytes;

TEST(PersonPhotoBytes, OnlyKnownImageSignaturesWithinTheLimitPass) {
    struct Case {
        const char* name;
        // The limit is inclusive: 3 signature bytes plus kMaxPersonPhotoBytes - 3 fillers is
        // exactly the limit and passes, while 3 plus the full limit is three bytes over. The RIFF
        // cases need QByteArrayLiteral because a plain C string would end at the first zero byte.
        QByteArray bytes;
        bool plausible;
    } cases[] = {
        {"JPEG", QByteArray::fromHex("ffd8ffe0").append("rest"), true},
        {"PNG", QByteArray::fromHex("89504e470d0a1a0a").append("rest"), true},
        {"GIF87a", "GIF87a rest", true},
        {"GIF89a", "GIF89a rest", true},
        {"BMP", "BM rest", true},
        {"WebP", QByteArrayLiteral("RIFF\x10\0\0\0WEBPVP8 "), true},
        {"RIFF that is not WebP", QByteArrayLiteral("RIFF\x10\0\0\0WAVEfmt "), false},
        {"empty", QByteArray(), false},
        {"text", "<svg xmlns='http://www.w3.org/2000/svg'/>", false},
        {"a cut-off PNG signature", QByteArray::fromHex("89504e47"), false},
        {"JPEG over the limit",
         QByteArray::fromHex("ffd8ff").append(QByteArray(kMaxPersonPhotoBytes, 'x')), false},
        {"JPEG at the limit",
         QByteArray::fromHex("ffd8ff").append(QByteArray(kMaxPersonPhotoBytes - 3, 'x')), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlausiblePersonPhoto(c.bytes), c.plausible) << c.name;
}
