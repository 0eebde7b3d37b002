/*
 * Checks the text helpers against tables of inputs and results, and the image effects by sampling
 * single pixels on both sides of an expected edge.
 */
#include "images/VLImageEffects.h"
#include "text/VLTextHelpers.h"

#include <QPainter>
#include <gtest/gtest.h>

TEST(VLTextHelpers, TimeString)
{
    // Zero and negative times show dashes. Hours appear from 3600 on and are not padded: 3725 is 1
    // hour, 2 minutes and 5 seconds.
    const std::pair<qint64, const char*> cases[] = {
        {-5, "--:--"},  {0, "--:--"},      {5, "00:05"},      {75, "01:15"},
        {599, "09:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(timeString(seconds), text) << seconds;
}

TEST(VLTextHelpers, TruncatedStringKeepsTwentyCharacters)
{
    EXPECT_EQ(truncatedString("12345678901234567890"), "12345678901234567890");
    // The dots come on top of the twenty characters kept, so 21 characters become 23.
    EXPECT_EQ(truncatedString("123456789012345678901"), "12345678901234567890...");
    EXPECT_EQ(truncatedString(""), "");
}

TEST(VLImageEffects, ReflectionAddsAFadedMirrorBelow)
{
    QImage image(10, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    // The temporary painter ends with this statement, so the image is finished before it is read.
    QPainter(&image).fillRect(0, 90, 10, 10, Qt::red); // the bottom rows, mirrored first
    const QImage reflected = appendReflectionToImage(image, 0.3);
    ASSERT_EQ(reflected.size(), QSize(10, 130));
    EXPECT_EQ(reflected.pixelColor(5, 50), QColor(Qt::blue));
    // Row 100 mirrors row 99, which is red, at about half opacity. The red lasts ten rows, so row
    // 110 mirrors the blue row 89.
    const QColor next = reflected.pixelColor(5, 100);
    EXPECT_GT(next.red(), 200);
    EXPECT_NEAR(next.alpha(), 128, 4);
    EXPECT_EQ(reflected.pixelColor(5, 110).blue(), 255);
    EXPECT_LT(reflected.pixelColor(5, 129).alpha(), 10);
    EXPECT_EQ(appendReflectionToImage(image, 0).size(), image.size());
}

TEST(VLImageEffects, ComposedIconPutsTheArtworkAt17By9FromTheBottomLeft)
{
    QImage icon(128, 128, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::white);
    QImage art(300, 300, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::green);
    QImage gloss(128, 128, QImage::Format_ARGB32_Premultiplied);
    gloss.fill(Qt::transparent);
    const QImage composed = composedApplicationIcon(icon, art, gloss);
    // Artwork of 96 by 96 covers columns 17 to 112 and rows 23 to 118, leaving nine rows below it
    // (119 to 127).
    EXPECT_EQ(composed.pixelColor(17, 23), QColor(Qt::green));
    EXPECT_EQ(composed.pixelColor(112, 118), QColor(Qt::green));
    EXPECT_EQ(composed.pixelColor(16, 23), QColor(Qt::white));
    EXPECT_EQ(composed.pixelColor(17, 119), QColor(Qt::white));
    EXPECT_EQ(thumbnailWithSize(art, QSize(24, 24)).size(), QSize(24, 24));
}
