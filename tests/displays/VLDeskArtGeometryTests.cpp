#include "displays/VLDeskArtGeometry.h"

#include <gtest/gtest.h>

namespace
{

const QRect kScreen(0, 0, 1200, 900);

TEST(VLDeskArtGeometry, TheQuarterFollowsTheLeftEdgeAndTheBottomEdge)
{
    // Left: the window's left edge left of the middle. Top: its bottom edge more than a third of
    // the screen's height above the screen's bottom (y downwards: bottom edge above y = 600).
    struct Case {
        QRect frame;
        int corner;
    };
    const Case cases[] = {
        {{40, 100, 200, 250}, 0},
        {{800, 100, 200, 250}, 1},
        {{40, 600, 200, 250}, 2},
        {{800, 600, 200, 250}, 3},
        {{599, 349, 200, 250}, 0},
        {{600, 349, 200, 250}, 1},
        {{40, 350, 200, 250}, 2},
        {{40, 351, 200, 250}, 2},
        // On a second screen to the right, measured from that screen's own corner.
        {{1240, 100, 200, 250}, 0},
    };
    for (const Case& test : cases) {
        const QRect screen = test.frame.x() >= 1200 ? kScreen.translated(1200, 0) : kScreen;
        EXPECT_EQ(VLScreenCornerOf(test.frame, screen), test.corner)
            << test.frame.x() << "," << test.frame.y();
    }
}

TEST(VLDeskArtGeometry, TheFarEdgeIsShorterBySizeTruncated)
{
    struct Case {
        int corner;
        double size;
        VLCornerOffsets expected;
    };
    const Case cases[] = {
        {0, 1.5, {0, 15, 0, -7}}, {2, 1.5, {0, 15, 0, -7}}, {1, 1.5, {15, 0, -7, 0}},
        {3, 1.5, {15, 0, -7, 0}}, {0, 1.0, {0, 10, 0, -5}}, {3, 0.5, {5, 0, -2, 0}},
    };
    for (const Case& test : cases) {
        const VLCornerOffsets o = VLCornerOffsetsFor(test.corner, test.size);
        SCOPED_TRACE(testing::Message() << "corner " << test.corner << " size " << test.size);
        EXPECT_EQ(o.bLeft, test.expected.bLeft);
        EXPECT_EQ(o.bRight, test.expected.bRight);
        EXPECT_EQ(o.tLeft, test.expected.tLeft);
        EXPECT_EQ(o.tRight, test.expected.tRight);
    }
}

TEST(VLDeskArtGeometry, CenterSizeWithinRectKeepsTheRatioAndCentres)
{
    struct Case {
        QSizeF size;
        QRectF rect;
        QRectF expected;
    };
    const Case cases[] = {
        // The rectangle is relatively taller: full width, centred vertically.
        {{90, 100}, {0, 0, 90, 200}, {0, 50, 90, 100}},
        // Relatively wider: full height, centred horizontally.
        {{90, 100}, {10, 20, 300, 100}, {115, 20, 90, 100}},
        // Equal ratios take the second branch and fill the rectangle.
        {{50, 100}, {0, 0, 100, 200}, {0, 0, 100, 200}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CenterSizeWithinRect(test.size, test.rect), test.expected);
}

TEST(VLDeskArtGeometry, TheTextStandsBesideTheCoverOnTheSideTowardsTheMiddle)
{
    // A cover of 180 x 300 at (20, 10) in a view (y upwards), text window 320 x 96.
    const QRectF cover(20, 10, 180, 300);
    const QSizeF text(320, 96);
    struct Case {
        int corner;
        QPointF expected;
    };
    const VLCornerOffsets left = VLCornerOffsetsFor(0, 1.5);
    const VLCornerOffsets right = VLCornerOffsetsFor(1, 1.5);
    const Case cases[] = {
        // Upper two thirds: hanging from the top of the far edge (300 - 7 - 96).
        {0, {190, 197}},
        {1, {20 - 320 - 10, 197}},
        // Lower third: a fifth of the cover's height above its bottom, plus the far drop.
        {2, {190, 10 + 15 + 60}},
        {3, {20 - 320 - 10, 10 + 15 + 60}},
    };
    for (const Case& test : cases) {
        const VLCornerOffsets& o = test.corner == 0 || test.corner == 2 ? left : right;
        EXPECT_EQ(VLTextOrigin(test.corner, cover, o, text), test.expected)
            << "corner " << test.corner;
    }
    // A cover standing higher than the text's hanging point starts from its bottom instead.
    const QRectF high(20, 250, 180, 300);
    EXPECT_EQ(VLTextOrigin(0, high, left, text), QPointF(190, 250 + 15 + 60));
}

TEST(VLDeskArtGeometry, TheHoverPanelIsCentredAtTheMouseAndKeptOnScreen)
{
    const QSize panel(236, 44);
    EXPECT_EQ(VLHoverPanelOrigin({600, 450}, panel, kScreen), QPoint(482, 428));
    EXPECT_EQ(VLHoverPanelOrigin({5, 5}, panel, kScreen), QPoint(0, 0));
    EXPECT_EQ(VLHoverPanelOrigin({1199, 899}, panel, kScreen), QPoint(1200 - 236, 900 - 44));
    const QRect second = kScreen.translated(1200, 0);
    EXPECT_EQ(VLHoverPanelOrigin({1205, 5}, panel, second), QPoint(1200, 0));
}

TEST(VLDeskArtGeometry, AFrameOffTheScreensComesBackOnTheNearestOrThePrimary)
{
    const QRect second(1200, 0, 800, 600);
    const QList<QRect> both = {kScreen, second};
    const QSize size(240, 300);
    struct Case {
        const char* what;
        QList<QRect> screens;
        QPoint origin;
        QPoint expected;
    };
    const Case cases[] = {
        {"wholly on a screen", both, {100, 100}, {100, 100}},
        {"on the second screen", both, {1500, 200}, {1500, 200}},
        {"past the right edge", {kScreen}, {1100, 100}, {960, 100}},
        {"across two screens: the larger share", both, {1100, 100}, {1200, 100}},
        {"on a screen that is gone", {kScreen}, {1500, 200}, {960, 200}},
        {"far away", {kScreen}, {-5000, 7000}, {0, 600}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(VLFrameKeptOnScreens(QRect(test.origin, size), test.screens, kScreen).topLeft(),
                  test.expected)
            << test.what;
}

} // namespace
