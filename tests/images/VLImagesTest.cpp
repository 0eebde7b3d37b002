/*
 * Checks that pictures looked up by name through VLImages exist, have the expected sizes and
 * contain something to see. A global test environment creates the GUI application before the first
 * test runs, because pixmaps cannot be made without it. One test walks a table of names and
 * logical sizes, at single and double density and through the image, pixmap and icon calls. The
 * others cover unknown names, decoding on first draw, sharing of a decoded image, the translucency
 * of the gloss and pairs of pictures that must differ.
 */
#include "VLImages.h"

#include "VLNamedIconEngine.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace
{

// Pixmaps and icons need the GUI application; one for the whole test program.
class GuiEnvironment : public ::testing::Environment
{
public:
    // GoogleTest calls this once, when the run begins and before any test body, so no application
    // object exists during static initialisation.
    void SetUp() override
    {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these need static storage; locals would dangle once SetUp returns. The name is an array
        // because argv wants writable characters, and the null entry ends the list.
        static int argc = 1;
        static char name[] = "vl_images_test";
        static char* argv[] = {name, nullptr};
        mApp = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Destroys the application after the last test but still inside the test run, rather than
    // leaving it to the destruction of static objects at exit.
    void TearDown() override { mApp.reset(); }

private:
    std::unique_ptr<QGuiApplication> mApp;
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. The variable exists
// to make the registration happen at namespace scope, before main runs the tests.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Sizes are logical, which equals pixels at scale 1; the double-density size is derived from them,
// so a table entry needs no second pair of numbers.
struct Expected {
    const char* name;
    int width;
    int height;
};

// Every picture the program asks for by name, at the size its control lays it out.
const Expected kProgramImages[] = {
    {"bezelPlay.png", 128, 128},
    {"bezelPause.png", 128, 128},
    {"bezelStop.png", 128, 128},
    {"bezelNext.png", 128, 128},
    {"bezelPrevious.png", 128, 128},
    {"bezelVolume.png", 128, 128},
    {"bezelMute.png", 128, 128},
    {"bezelShuffle.png", 128, 128},
    {"bezelShuffleOff.png", 128, 128},
    {"bezelRepeatOff.png", 128, 128},
    {"bezelRepeatAll.png", 128, 128},
    {"bezelRepeatOne.png", 128, 128},
    {"bezelRating0.png", 128, 128},
    {"bezelRating1.png", 128, 128},
    {"bezelRating2.png", 128, 128},
    {"bezelRating3.png", 128, 128},
    {"bezelRating4.png", 128, 128},
    {"bezelRating5.png", 128, 128},
    {"buttonPreviousTrack.png", 24, 18},
    {"buttonPreviousTrackHighlighted.png", 24, 18},
    {"buttonPlay.png", 24, 18},
    {"buttonPlayHighlighted.png", 24, 18},
    {"buttonPause.png", 24, 18},
    {"buttonPauseHighlighted.png", 24, 18},
    {"buttonNextTrack.png", 24, 18},
    {"buttonNextTrackHighlighted.png", 24, 18},
    {"buttonShuffleOff.png", 24, 18},
    {"buttonShuffleOffHighlighted.png", 24, 18},
    {"buttonShuffleOn.png", 24, 18},
    {"buttonShuffleOnHighlighted.png", 24, 18},
    {"buttonRepeatOff.png", 24, 18},
    {"buttonRepeatOffHighlighted.png", 24, 18},
    {"buttonRepeatAll.png", 24, 18},
    {"buttonRepeatAllHighlighted.png", 24, 18},
    {"buttonRepeatOne.png", 24, 18},
    {"buttonRepeatOneHighlighted.png", 24, 18},
    {"buttonInfo.png", 24, 18},
    {"buttonInfoHighlighted.png", 24, 18},
    {"segControlLeftCap.png", 6, 25},
    {"segControlFill.png", 4, 25},
    {"segControlRightCap.png", 6, 25},
    {"segControlLeftCapOn.png", 6, 25},
    {"segControlFillOn.png", 4, 25},
    {"segControlRightCapOn.png", 6, 25},
    {"maxVolumeIcon.png", 18, 16},
    {"maxVolumeIconHighlighted.png", 18, 16},
    {"minVolumeIcon.png", 18, 16},
    {"minVolumeIconHighlighted.png", 18, 16},
    {"volumeBarLeftCap.png", 4, 5},
    {"volumeBarMiddle.png", 4, 5},
    {"volumeBarRightCap.png", 4, 5},
    {"volumeKnob.png", 13, 13},
    {"volumeKnobHighlighted.png", 13, 13},
    {"gradientFillOn.png", 4, 34},
    // Level indicator slots: 120 x 12 in ten, 60 x 12 and 65 x 11 in five.
    {"volumeItemOn.png", 12, 12},
    {"volumeItemOff.png", 12, 12},
    {"starOn.png", 12, 12},
    {"starOff.png", 12, 12},
    {"greyStar.png", 13, 11},
    {"greyDot.png", 13, 11},
    {"scrollerTopCap.png", 15, 8},
    {"scrollerFill.png", 15, 4},
    {"scrollerBottomCap.png", 15, 8},
    {"trackTopCap.png", 15, 8},
    {"trackFill.png", 15, 4},
    {"trackBottomCap.png", 15, 8},
    {"trackTopCapOn.png", 15, 8},
    {"trackBottomCapOn.png", 15, 8},
    {"topArrow.png", 15, 16},
    {"topArrowOn.png", 15, 16},
    {"bottomArrow.png", 15, 16},
    {"bottomArrowOn.png", 15, 16},
    {"fullscreen.png", 14, 14},
    {"fullscreenOn.png", 14, 14},
    {"snapback.png", 14, 14},
    {"snapbackOn.png", 14, 14},
    {"lyricsIcon.png", 16, 16},
    {"titleBarPopup.png", 8, 12},
    {"volumeIcon.png", 16, 16},
    {"blueDot.png", 16, 16},
    {"contextualMenuSpeaker.png", 16, 16},
    // The status item is 26 wide and draws its picture at (4, 3).
    {"statusBarItem.png", 18, 16},
    {"statusBarItemAlternate.png", 18, 16},
    {"playlistKind0.png", 16, 16},
    {"playlistKind1.png", 16, 16},
    {"playlistKind4.png", 16, 16},
    {"playlistKind5.png", 16, 16},
    {"playlistKind10.png", 16, 16},
    {"playlistKind19.png", 16, 16},
    {"playlistKind26.png", 16, 16},
    {"playlistKind31.png", 16, 16},
    {"playlistKind32.png", 16, 16},
    {"playlistKind47.png", 16, 16},
    {"playlistKind48.png", 16, 16},
    {"playlistKind65.png", 16, 16},
    {"deskControllerPlay.png", 24, 24},
    {"deskControllerPause.png", 24, 24},
    {"deskControllerRew.png", 24, 24},
    {"deskControllerFF.png", 24, 24},
    {"deskControllerBrowser.png", 24, 24},
    {"deskControllerShuffleOn.png", 24, 24},
    {"deskControllerShuffleOff.png", 24, 24},
    {"deskControllerRepeatNo.png", 24, 24},
    {"deskControllerRepeatAll.png", 24, 24},
    {"deskControllerRepeatOne.png", 24, 24},
    {"deskControllerSliderLeftCap.png", 5, 7},
    {"deskControllerSliderMiddle.png", 4, 7},
    {"deskControllerSliderRightCap.png", 5, 7},
    {"album.png", 256, 256},
    {"artPlaceholder.png", 256, 256},
    {"urltrack.png", 256, 256},
    {"podcast.png", 256, 256},
    {"prefsUpdates.png", 256, 256},
    {"prefsHotKeys.png", 256, 256},
    {"spinUp.png", 8, 6},
    {"spinDown.png", 8, 6},
    // The Dock icon: artwork 96 x 96 at (17, 9) from the bottom left, the gloss over it.
    {"NSApplicationIcon", 128, 128},
    {"iconGloss.png", 128, 128},
    {"jukeboxIcon.png", 64, 64},
    {"NSLockLockedTemplate", 16, 16},
    {"NSLockUnlockedTemplate", 16, 16},
    {"warningSign.png", 16, 16},
};

// Stops at the first pixel whose alpha is above zero. An image without pixels skips both loops and
// counts as not visible.
bool hasVisiblePixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

// A failed ASSERT ends the whole test, so entries after a missing picture are not looked at; a
// failed EXPECT only marks the entry and goes on to the next.
TEST(VLImages, EveryProgramImageResolvesAtItsSizeAndTwiceItsSize)
{
    for (const Expected& expected : kProgramImages) {
        // Adds the picture's name to each failure message in this pass, which the shared
        // assertions would not show otherwise.
        SCOPED_TRACE(expected.name);
        const QString name = QString::fromLatin1(expected.name);
        ASSERT_TRUE(VLImages::exists(name));

        const QImage image = VLImages::imageNamed(name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(expected.width, expected.height));
        EXPECT_TRUE(image.hasAlphaChannel());
        // A fully transparent picture would pass the null, size and alpha channel checks above, so
        // its content is examined too.
        EXPECT_TRUE(hasVisiblePixels(image));

        const QImage retina = VLImages::imageNamed(name, 2.0);
        // At scale 2 the image has twice the pixels while its logical size stays. For
        // volumeKnob.png that is 26 x 26 pixels at ratio 2.0, which gives 13 x 13 again in the
        // logical size check.
        EXPECT_EQ(retina.size(), QSize(2 * expected.width, 2 * expected.height));
        EXPECT_EQ(retina.devicePixelRatio(), 2.0);
        EXPECT_EQ(retina.deviceIndependentSize().toSize(), QSize(expected.width, expected.height));

        // The pixmap and icon calls are separate entry points, so each name goes through them as
        // well as through imageNamed.
        EXPECT_FALSE(VLImages::pixmapNamed(name).isNull());
        EXPECT_FALSE(VLImages::iconNamed(name).isNull());
    }
}

// Names must match exactly: "bezelPlay.png" is in the table, but the same name without its ending
// or with a folder in front finds nothing. The empty name and a dot name are expected to give null
// results as well.
TEST(VLImages, UnknownNamesGiveNullResults)
{
    for (const char* name : {"", "noSuchImage.png", "playlistKind999.png", "bezelPlay",
                             "../images/bezelPlay.png", "images/bezelPlay.png", ".hidden"}) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        EXPECT_FALSE(VLImages::exists(n));
        EXPECT_TRUE(VLImages::imageNamed(n).isNull());
        EXPECT_TRUE(VLImages::imageNamed(n, 2.0).isNull());
        EXPECT_TRUE(VLImages::pixmapNamed(n).isNull());
        EXPECT_TRUE(VLImages::iconNamed(n).isNull());
    }
}

// Follows one icon from creation to its first pixmap to show that decoding waits until pixels are
// asked for.
TEST(VLImages, IconsDecodeTheirPictureWhenFirstDrawn)
{
    // The raw pointer stays usable after the icon takes the engine over, but only while the icon
    // lives; it is kept to ask the engine whether it has loaded.
    auto* engine = new VLNamedIconEngine(QStringLiteral("album.png"));
    const QIcon icon(engine); // owns the engine
    // Asked before isLoaded on purpose: the order also shows that testing the icon for null does
    // not trigger the decoding.
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(engine->isLoaded()) << "made without decoding";

    const QImage normal = VLImages::imageNamed(QStringLiteral("album.png"));
    const QImage retina = VLImages::imageNamed(QStringLiteral("album.png"), 2.0);
    // The comparisons below tell the two sources apart only if these differ in size, so the test
    // stops here if they do not.
    ASSERT_GT(retina.width(), normal.width());
    // QImage equality also compares the format, so both sides are brought to the same one before
    // their pixels are compared.
    const auto pixels = [](const QPixmap& pixmap) {
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Each density from its own picture: 1x from the picture, 2x from the twice-size one.
    EXPECT_EQ(pixels(icon.pixmap(normal.size(), 1.0)),
              normal.convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(engine->isLoaded());
    // The size passed is logical: 256 x 256 at ratio 2.0 must come back as 512 x 512 pixels, taken
    // from the larger picture and not scaled up from the smaller.
    const QPixmap dense = icon.pixmap(normal.size(), 2.0);
    EXPECT_EQ(dense.size(), retina.size());
    EXPECT_EQ(pixels(dense), retina.convertToFormat(QImage::Format_ARGB32));
}

TEST(VLImages, RepeatedLookupsShareOneImage)
{
    const QImage first = VLImages::imageNamed(QStringLiteral("album.png"));
    const QImage second = VLImages::imageNamed(QStringLiteral("album.png"));
    // Copies of one QImage have the same cache key, while two separate decodings of a file would
    // have equal pixels but different keys. Comparing the images themselves would therefore not
    // prove the sharing.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
}

TEST(VLImages, IconGlossLetsTheDockArtworkShowThrough)
{
    // The Dock icon draws the artwork into the 96 x 96 window at (17, 9) from the bottom
    // left, then the gloss over the whole icon: the gloss must stay translucent there.
    const QImage gloss = VLImages::imageNamed(QStringLiteral("iconGloss.png"))
                             .convertToFormat(QImage::Format_ARGB32);
    // Turns the distance from the bottom into a distance from the top, as QImage counts rows
    // downwards: 128 - 9 - 96 = 23. The window covers columns 17 to 112 and rows 23 to 118.
    const QRect window(17, 128 - 9 - 96, 96, 96);
    // Samples every fourth pixel and stays two pixels inside the window, so its edge is left out.
    // Rows run from 25 to 113 and columns from 19 to 107, and each sample must be less than half
    // opaque.
    for (int y = window.top() + 2; y <= window.bottom() - 2; y += 4)
        for (int x = window.left() + 2; x <= window.right() - 2; x += 4)
            ASSERT_LT(qAlpha(gloss.pixel(x, y)), 128) << x << "," << y;
    // Outside the window the gloss is clear, so the icon's own case shows.
    EXPECT_EQ(qAlpha(gloss.pixel(4, 4)), 0);
    // Column 124 lies right of the window's last column, 112, and row 124 below its last row, 118,
    // so this checks the corner opposite to the one above.
    EXPECT_EQ(qAlpha(gloss.pixel(124, 124)), 0);
}

TEST(VLImages, OnAndOffButtonsLookDifferent)
{
    // The segment's state is read back from the picture it shows, so each pair must differ.
    const char* pairs[][2] = {
        {"buttonShuffleOn.png", "buttonShuffleOff.png"},
        {"buttonRepeatOff.png", "buttonRepeatAll.png"},
        {"buttonRepeatAll.png", "buttonRepeatOne.png"},
        {"buttonPlay.png", "buttonPlayHighlighted.png"},
        {"deskControllerRepeatNo.png", "deskControllerRepeatAll.png"},
        {"starOn.png", "starOff.png"},
        {"statusBarItem.png", "statusBarItemAlternate.png"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        // Compares content, not names. Two null images are equal, so a pair in which both pictures
        // were missing would fail here too.
        EXPECT_NE(VLImages::imageNamed(QString::fromLatin1(pair[0])),
                  VLImages::imageNamed(QString::fromLatin1(pair[1])));
    }
}

} // namespace
