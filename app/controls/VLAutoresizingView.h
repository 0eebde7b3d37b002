#pragma once

#include <QSize>
#include <QWidget>
#include <map>

// A container whose children follow its size the way the interface builders lay them out: each
// child keeps its margins, and the parts marked flexible take up the change. The layout runs on
// every resize event and whenever layoutSubviews is called, so that a window resized while
// hidden is laid out at once; each child moves by the change since it was last laid out.
// Main thread only.
class VLAutoresizingView : public QWidget
{
    Q_OBJECT
public:
    enum Mask : unsigned {
        NotSizable = 0,
        WidthSizable = 1u << 0,
        HeightSizable = 1u << 1,
        MinXMargin = 1u << 2, // the left margin takes the change: the child sticks to the right
        MinYMargin = 1u << 3, // the top margin takes the change: the child sticks to the bottom
    };

    explicit VLAutoresizingView(QWidget* parent = nullptr);

    // How `child` (a direct child, placed for the view's current size) follows the view's size;
    // children without a mask stay put.
    void setAutoresizingMask(QWidget* child, unsigned mask);
    // Moves and sizes the children for the view's current size, and their own children.
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        unsigned mask;
        QSize laidOutFor;
    };
    std::map<QWidget*, Entry> mEntries;
};
