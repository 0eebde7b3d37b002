#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class MenuPage;
class VLClock;
class VLLayer;
class VLTimer;
struct VLKeyEvent;

// The full-screen track overlay: a dark panel over the selected cover listing the album's tracks
// (name on the left, duration on the right) with a rounded highlight behind the selected row.
// Up and Down move the highlight, Return plays its row (with a glow), Space plays it without,
// the wheel and the page keys move it, a click selects a row; any other key fades the overlay
// out. Its window never takes the keyboard: the cover-flow view forwards keys to `keyDown`.
// Main thread only.
class MenuView : public QWidget
{
    Q_OBJECT
public:
    explicit MenuView(VLClock& clock, QWidget* parent = nullptr);
    ~MenuView() override;

    // The window controller's songSelected: plays (or queues) row `row` of the album.
    std::function<void(int row)> songSelected;
    // Closes the overlay's window (detached from its parent, which becomes key again).
    std::function<void()> orderOut;

    // Rows of columns; a non-empty text becomes a cell. Selects the last cell of the first row.
    void setMenuItems(const QList<QStringList>& rows);
    void setBody(std::unique_ptr<VLLayer> layer);
    // The selected cell (scrolled into view) or none.
    void setSelection(VLLayer* cell);
    VLLayer* selection() const;
    // The selected row, or -1.
    int selectedRow() const;
    void moveSelection(int delta);

    void keyDown(const VLKeyEvent& key);
    void pageUp() { moveSelection(-10); }
    void pageDown() { moveSelection(10); }
    void delayedOrderOut();
    static bool acceptsFirstResponder() { return true; }

    // Animates the window's opacity to `alpha` over `seconds` on the clock.
    void fadeWindowTo(double alpha, double seconds);
    void stopFading();

    MenuPage& page() const { return *_page; }
    VLLayer* container() const;
    VLLayer* scroller() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fadeOutAndClose();

    VLClock& mClock;
    std::unique_ptr<MenuPage> _page;
    std::shared_ptr<VLTimer> mFade;
    std::shared_ptr<VLTimer> mPending;
};
