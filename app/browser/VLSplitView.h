#pragma once

#include <QSplitter>
#include <memory>

class VLClock;
class VLImageFlowView;
class VLTimer;

// The browser's split view: the cover-flow view on the left, the track list on the right,
// behind a 10-point divider drawn with a grip. The list starts collapsed and slides in and out
// on the clock. Dragging the divider keeps the left pane 1.25 times as wide as the selected
// cover and the list at least 200 points wide; no pane is dragged shut. Main thread only.
class VLSplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit VLSplitView(QWidget* parent = nullptr);

    // Outlet: the cover-flow view in the left pane.
    VLImageFlowView* imageFlowView = nullptr;
    // The clock of the slide; without one the panes move at once.
    VLClock* clock = nullptr;

    static constexpr double kSlideDuration = 0.2;
    static constexpr int kMinimumListWidth = 200;

    ~VLSplitView() override;

    void awakeFromNib();
    static constexpr int dividerThickness() { return 10; }
    // Collapses the list: the left pane takes the full width.
    void hideList();
    // Shows the list at its last width (the smallest the covers allow the first time) or
    // collapses it.
    void toggleHidden();
    // Full width minus the left pane's width.
    int splitterPosition() const;
    bool isListViewHidden() const { return mIsHidden; }
    double lastPosition() const { return mLastPosition; }
    // The smallest left pane: 1.25 times the selected cover's width (as the view's height lets
    // the cover be).
    int minimumLeftWidth() const;
    bool isAnimating() const;

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Moves the divider so that the left pane is `left` wide; hides the list at the end when
    // `hideAtEnd`.
    void slideTo(int left, bool hideAtEnd);
    void applyPaneLimits();

    std::shared_ptr<VLTimer> mSlide;
    double mLastPosition = -1;
    bool mIsHidden = false;
};
