#pragma once

#include <QSplitter>

class VLImageFlowView;

// The browser's split view: the cover-flow view on the left, the track list on the right,
// behind a 10-point divider drawn with a grip. The list starts collapsed. Main thread only.
class VLSplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit VLSplitView(QWidget* parent = nullptr);

    // Outlet: the cover-flow view in the left pane.
    VLImageFlowView* imageFlowView = nullptr;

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
    // The smallest left pane: 1.25 times the selected cover's width.
    int minimumLeftWidth() const;

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double mLastPosition = -1;
    bool mIsHidden = false;
};
