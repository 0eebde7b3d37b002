/*
 * Drives a scroller with mouse events and checks its geometry, its value and whether its knob is
 * held. Each test gets a new scroller with the same size, range and page, and the pixel positions
 * in the tests hold only for those numbers.
 */
#include "controls/VLScroller.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace
{

// A scroller 200 high over 0-100 with a page of 20: the slot runs from 16 to 184 (168 high)
// and the knob takes 168 x 20 / 120 = 28 of it.
class ScrollerTest : public ::testing::Test
{
protected:
    ScrollerTest()
    {
        scroller.resize(VLScroller::kWidth, 200);
        scroller.setRange(0, 100);
        scroller.setPageStep(20);
        scroller.setSingleStep(1);
    }

    void mouse(QEvent::Type type, int y)
    {
        const QPointF at(7, y);
        // A move is caused by no button but has the left one held; a release is the reverse.
        QMouseEvent event(type, at, scroller.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&scroller, &event);
    }

    void clickAt(int y)
    {
        mouse(QEvent::MouseButtonPress, y);
        mouse(QEvent::MouseButtonRelease, y);
    }

    VLScroller scroller;
};

TEST_F(ScrollerTest, TheKnobIsSizedByTheVisiblePartAndFollowsTheValue)
{
    EXPECT_EQ(scroller.slotRect(), QRect(0, 16, 15, 168));
    EXPECT_EQ(scroller.knobRect(), QRect(0, 16, 15, 28));
    scroller.setValue(100);
    EXPECT_EQ(scroller.knobRect(), QRect(0, 184 - 28, 15, 28));
    scroller.setValue(50);
    // The knob can travel 168 - 28 = 140, so half the range puts it 70 below the slot's top.
    EXPECT_EQ(scroller.knobRect().y(), 16 + 70);
}

TEST_F(ScrollerTest, ArrowsStepALineTheSlotAPage)
{
    scroller.setValue(50);
    struct Case {
        const char* what;
        int y;
        int value;
    };
    // The rows run in order on one scroller, each from the value the row before left: 50, 49, 50,
    // 30, 50.
    const Case cases[] = {
        {"up arrow", 5, 49},
        {"down arrow", 195, 50},
        {"slot above the knob", 20, 30},
        {"slot below the knob", 180, 50},
    };
    for (const Case& test : cases) {
        clickAt(test.y);
        EXPECT_EQ(scroller.value(), test.value) << test.what;
    }
}

TEST_F(ScrollerTest, DraggingTheKnobScrollsInProportion)
{
    mouse(QEvent::MouseButtonPress, 20); // 4 points into the knob
    EXPECT_TRUE(scroller.isSliderDown());
    // The grip 4 points into the knob is kept, so the pointer at 90 puts the knob's top at 86,
    // which is value 50.
    mouse(QEvent::MouseMove, 20 + 70);
    EXPECT_EQ(scroller.value(), 50);
    mouse(QEvent::MouseMove, 400);
    EXPECT_EQ(scroller.value(), 100);
    mouse(QEvent::MouseButtonRelease, 400);
    EXPECT_FALSE(scroller.isSliderDown());
}

} // namespace
