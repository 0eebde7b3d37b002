/*
 * Checks when the ticker scrolls, how fast, and that its text survives hiding, resizing and
 * replacement. Text wider than the view is shown as a band of two copies with a separator between
 * them, and the offset moves left until the second copy stands where the first began. Steps come
 * from a timer on a manual clock, so the tests read exact offsets and also count pending timers to
 * catch one left over or started twice.
 */
#include "controls/VLProgBarSlider.h"
#include "displays/VLTickerView.h"
#include "time/VLManualClock.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

// Lets a failed comparison print the text in readable form. The test library finds it through the
// argument's namespace, and QString lives in the global one, so this must stay outside the unnamed
// namespace below.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

// Has to be wider than the fixture's 200-point view, as the tests rely on it to scroll.
const QString kLong = QStringLiteral("The Paper Kites of Aldgate - Lanterns Over the Water");

class TickerTest : public ::testing::Test
{
protected:
    TickerTest()
    {
        window.resize(600, 32);
        slider->setGeometry(0, 4, 400, 24);
        // One value per point of width, so a position on the slider can be read directly as a
        // value.
        slider->setRange(0, 400);
        ticker.setGeometry(10, 4, 200, 24);
        ticker.nowPlayingSlider = slider;
    }

    // Measured in the ticker's own font and left fractional; callers round up where they need a
    // whole width.
    double widthOf(const QString& text) const
    {
        return QFontMetricsF(ticker.font()).horizontalAdvance(text);
    }
    QString band(const QString& text) const { return text + VLTickerView::kSeparator + text; }

    // The ticker is a member with the window as parent, so it must be declared after it: it is
    // destroyed first and leaves the window's children, which the window would otherwise delete.
    // The slider is on the heap and is deleted by the window.
    VLManualClock clock;
    QWidget window;
    VLProgBarSlider* slider = new VLProgBarSlider(&window);
    VLTickerView ticker{clock, &window};
};

TEST_F(TickerTest, DrawsInTheSystemFontAtElevenPointsInLightGrey)
{
    const VLTickerView::Attributes attributes = VLTickerView::standardAttributes();
    EXPECT_EQ(attributes.font.pixelSize(), 11);
    EXPECT_EQ(ticker.font().pixelSize(), 11);
    EXPECT_GT(attributes.color.lightness(), 180);
    EXPECT_FALSE(ticker.acceptsFirstResponder());
    EXPECT_EQ(ticker.focusPolicy(), Qt::NoFocus);
}

TEST_F(TickerTest, ScrollsOnlyTextWiderThanTheView)
{
    const QString text = QStringLiteral("Nils Frahm - Says");
    const int exact = int(std::ceil(widthOf(text)));
    struct Case {
        QString text;
        int viewWidth;
        bool scrolls;
    };
    // The limit is tested from both sides. A text 93.4 wide fits a view of 94 and stands still,
    // but scrolls in one of 93. One ticker runs through the cases in turn, so the third also shows
    // that the second's timer is stopped.
    const Case cases[] = {
        {text, exact, false},
        {text, exact - 1, true},
        {text, exact + 40, false},
        {QString(), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewWidth);
        ticker.resize(c.viewWidth, 24);
        ticker.setStringValue(c.text);
        EXPECT_EQ(ticker.isAnimating(), c.scrolls);
        EXPECT_EQ(ticker.stringValue(), c.scrolls ? band(c.text) : c.text);
        // While scrolling, the width is that of one cycle, separator plus text, and not of the
        // whole band.
        const double cycle =
            c.scrolls ? widthOf(VLTickerView::kSeparator + c.text) : widthOf(c.text);
        EXPECT_NEAR(ticker.textWidth(), cycle, 1e-6);
        EXPECT_EQ(clock.pendingTimers(), c.scrolls ? 1u : 0u);
    }
}

TEST_F(TickerTest, PausesFiveSecondsThenStepsOnePointEveryTwentiethOfASecond)
{
    ticker.setStringValue(kLong);
    ASSERT_TRUE(ticker.isAnimating());
    clock.advance(4.99);
    EXPECT_EQ(ticker.offset(), 0.0);
    clock.advance(0.01);
    EXPECT_EQ(ticker.offset(), -1.0);
    clock.advance(0.05);
    EXPECT_EQ(ticker.offset(), -2.0);
    // One second holds 20 steps of 0.05, which takes the offset from -2 to -22.
    clock.advance(1.0);
    EXPECT_EQ(ticker.offset(), -22.0) << "20 points a second";
}

TEST_F(TickerTest, AfterOneCycleJumpsBackToTheStartAndPausesAgain)
{
    ticker.setStringValue(kLong);
    // Steps are whole points, so a cycle of 300.4 takes 301 of them: step 300 leaves the offset at
    // -300, and step 301 passes the end and returns it to 0.
    const int steps = int(std::ceil(ticker.textWidth()));
    // Step k comes at 5 + 0.05 (k - 1) seconds; the last one completes the cycle.
    clock.advance(5.0 + 0.05 * (steps - 2) + 0.01);
    EXPECT_EQ(ticker.offset(), -(steps - 1.0));
    clock.advance(0.05);
    EXPECT_EQ(ticker.offset(), 0.0) << "the second copy stood where the first stood";
    EXPECT_TRUE(ticker.isAnimating());
    EXPECT_EQ(ticker.stringValue(), band(kLong));
    clock.advance(4.9);
    EXPECT_EQ(ticker.offset(), 0.0);
    clock.advance(0.1);
    EXPECT_EQ(ticker.offset(), -1.0);
}

TEST_F(TickerTest, ANewTextStartsFromTheBeginningWithThePause)
{
    ticker.setStringValue(kLong);
    clock.advance(6.0);
    ASSERT_LT(ticker.offset(), 0.0);
    const QString other =
        QStringLiteral("Ólafur Arnalds - Near Light, live at the Barbican Centre");
    ticker.setStringValue(other);
    EXPECT_EQ(ticker.offset(), 0.0);
    EXPECT_EQ(ticker.stringValue(), band(other));
    // The old text's timer is replaced, not joined by a second one, which would double the speed.
    EXPECT_EQ(clock.pendingTimers(), 1u);
    clock.advance(4.99);
    EXPECT_EQ(ticker.offset(), 0.0);
}

TEST_F(TickerTest, HidingStopsAndShowingAgainNeverLengthensTheBand)
{
    ticker.setStringValue(kLong);
    // Repeated because the band must be built from the plain text each time. Built from the string
    // on show, it would grow with every round.
    for (int i = 0; i < 5; ++i) {
        clock.advance(6.0);
        ticker.setTickerHidden(true);
        EXPECT_TRUE(ticker.isHidden());
        EXPECT_FALSE(ticker.isAnimating());
        EXPECT_EQ(clock.pendingTimers(), 0u);
        EXPECT_EQ(ticker.offset(), 0.0);
        ticker.setTickerHidden(false);
        EXPECT_FALSE(ticker.isHidden());
        EXPECT_EQ(ticker.stringValue(), band(kLong));
        EXPECT_TRUE(ticker.isAnimating());
    }
}

TEST_F(TickerTest, ResizingFitsTheTextAnew)
{
    // Qt holds back resize events while a widget is hidden, so without this the ticker would not
    // hear of the new width.
    window.show();
    ticker.setStringValue(kLong);
    clock.advance(6.0);
    ASSERT_LT(ticker.offset(), 0.0);

    ticker.resize(int(std::ceil(widthOf(kLong))) + 10, 24);
    EXPECT_FALSE(ticker.isAnimating());
    EXPECT_EQ(ticker.offset(), 0.0);
    EXPECT_EQ(ticker.stringValue(), kLong);

    // Narrow again: the band returns from the kept text, and the pause starts over instead of
    // resuming the earlier scroll.
    ticker.resize(100, 24);
    EXPECT_TRUE(ticker.isAnimating());
    EXPECT_EQ(ticker.stringValue(), band(kLong));
    clock.advance(4.99);
    EXPECT_EQ(ticker.offset(), 0.0);
    clock.advance(0.01);
    EXPECT_EQ(ticker.offset(), -1.0);
}

TEST_F(TickerTest, AClickActsOnThePositionSliderBeneath)
{
    // The ticker starts 10 points right of the slider: its x = 90 is the slider's x = 100.
    const QPointF local(90, 12);
    const QPointF global = ticker.mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&ticker, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&ticker, &release);
    // The slider has 400 values on 400 points, so x = 100 means about 100; the tolerance of 2
    // leaves room for the way the slider maps its ends.
    EXPECT_NEAR(slider->value(), 100, 2);
}

TEST(TickerLifetime, TheStepTimerEndsWithTheView)
{
    VLManualClock clock;
    {
        VLTickerView ticker(clock);
        ticker.resize(50, 24);
        ticker.setStringValue(kLong);
        ASSERT_EQ(clock.pendingTimers(), 1u);
    }
    EXPECT_EQ(clock.pendingTimers(), 0u);
    // Runs past the five-second pause, when a step timer left behind would first call into the
    // destroyed view.
    clock.advance(10.0);
}

} // namespace
