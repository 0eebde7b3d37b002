#pragma once

#include <QString>
#include <QWidget>

class VLAutoresizingView;
class VLImageFlowView;
class VLTitleBarView;
class VLUserDefaults;

// The browser window: a frameless dark panel with its own title bar (VLTitleBarView) over a
// content view that holds the split view and the now-playing bar. It starts hidden; orderBack
// shows and activates it; orderOut puts it away and lets the library model run a sync that was
// put off while it was up. Closing it only puts it away. With a frame name, its frame is kept
// in the settings whenever it moves or resizes. Main thread only.
class VLBrowserWindow : public QWidget
{
    Q_OBJECT
public:
    explicit VLBrowserWindow(const QRect& contentRect);

    // Outlets.
    QWidget* tickerView = nullptr; // the ticker of the now-playing bar
    VLImageFlowView* imageFlowView = nullptr;

    VLTitleBarView* titleBarView() const { return mTitleBar; }
    VLAutoresizingView* contentView() const { return mContentView; }
    bool canBecomeKeyWindow() const { return true; }

    // Shows the window, brings it to the front and gives it the keyboard.
    void orderBack();
    // Puts the window away.
    void orderOut();

    void setFrameAutosaveName(const QString& name, VLUserDefaults* defaults);
    QString frameAutosaveName() const { return mFrameName; }
    // The saved frame under the autosave name, applied; false when there is none.
    bool setFrameUsingName(const QString& name);
    void setFrame(const QRect& frame);
    QRect frame() const { return geometry(); }

signals:
    // The window's size changed (after the content was laid out again).
    void didResize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void saveFrame();
    // Places the title bar and the content view and lays their children out, at once.
    void layoutContent();

    VLTitleBarView* mTitleBar;
    VLAutoresizingView* mContentView;
    QString mFrameName;
    VLUserDefaults* mDefaults = nullptr;
};
