#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <memory>

class VLClock;
class VLSlider;
class VLTimer;

// The one-line text of the now-playing bar: artist and track name, or a stream's title, never
// wrapping. Text that fits stands still; wider text scrolls left one point every 0.05 s as an
// endless band (the text, ten spaces, the text), pausing 5 seconds at the start of each cycle.
// It lies over the position slider, and mouse presses on it go to that slider.
// Main thread only.
class VLTickerView : public QWidget
{
    Q_OBJECT
public:
    // `clock` drives the scrolling; it outlives the view.
    explicit VLTickerView(VLClock& clock, QWidget* parent = nullptr);
    ~VLTickerView() override;

    static constexpr double kStepInterval = 0.05;
    static constexpr double kPause = 5.0;
    // Width of the soft edges of a scrolling text.
    static constexpr double kEdgeFade = 12.0;
    static inline const QString kSeparator = QStringLiteral("          ");

    struct Attributes {
        QFont font;
        QColor color;
    };
    // The system font at 11 points, light grey.
    static Attributes standardAttributes();

    // Outlet: the position slider under the ticker (not owned).
    VLSlider* nowPlayingSlider = nullptr;

    // Replaces the text and decides whether it scrolls.
    void setStringValue(const QString& text);
    // The whole text; while scrolling it holds the band (text, ten spaces, text).
    QString stringValue() const { return mText; }
    void appendString(const QString& text);

    // Starts the 20 Hz step timer with its first step 5 seconds from now, unless one runs.
    void startAnimation();
    // Stops the timer and shows the text from its start.
    void stopAnimation();
    // Moves the text one point left; after a whole cycle starts over with the pause.
    void step();

    // Hides and stops, or shows and restarts (the text is fitted anew).
    void setTickerHidden(bool hidden);
    void viewWillStartLiveResize();
    void viewDidEndLiveResize();

    bool acceptsFirstResponder() const { return false; }
    // Current shift of the text, 0 or negative.
    double offset() const { return mOffset; }
    // Width of one cycle of the band (or of the text when it fits).
    double textWidth() const { return mWidth; }
    bool isAnimating() const { return mTimer != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The text before the band's separator.
    QString leadingText() const;
    void forwardToSlider(QMouseEvent* event);

    VLClock& mClock;
    QString mText;
    double mOffset = 0;
    double mWidth = 0;
    std::shared_ptr<VLTimer> mTimer;
};
