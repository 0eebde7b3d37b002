#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class VLAutoresizingView;
class VLBrowserController;
class VLClock;
class VLEmptyStateView;
class VLImageFlowView;
class VLTimer;
class VLTitleBarView;
class VLUserDefaults;

// The browser window: a frameless dark panel with its own title bar (VLTitleBarView) over a
// content view that holds the split view and the now-playing bar. It starts hidden; orderBack
// shows and activates it, fading in; fadeOut fades it out and then puts it away (orderOut).
// Closing it only fades it out. The delegate decides the size a user's resize may take. With a
// frame name, its frame is kept in the settings whenever it moves or resizes. Main thread only.
class VLBrowserWindow : public QWidget
{
    Q_OBJECT
public:
    explicit VLBrowserWindow(const QRect& contentRect);

    // Outlets.
    QWidget* tickerView = nullptr; // the ticker of the now-playing bar
    VLImageFlowView* imageFlowView = nullptr;
    // What the cover row shows while the library has no album.
    VLEmptyStateView* emptyStateView = nullptr;
    VLBrowserController* delegate = nullptr;
    // The clock of the fades; without one the window shows and hides at once.
    VLClock* clock = nullptr;

    static constexpr double kFadeDuration = 0.25;
    // From the start of a fade-out to the window's removal.
    static constexpr double kOrderOutDelay = 0.3;

    VLTitleBarView* titleBarView() const { return mTitleBar; }
    VLAutoresizingView* contentView() const { return mContentView; }
    bool canBecomeKeyWindow() const { return true; }

    ~VLBrowserWindow() override;

    // Shows the window, brings it to the front, gives it the keyboard and fades it in. Takes
    // back a fade-out under way.
    void orderBack();
    // Fades the window out and puts it away 0.3 seconds later.
    void fadeOut();
    // Puts the window away at once.
    void orderOut();
    bool isFadingOut() const;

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
    // Animates the window's opacity to `alpha` on the clock.
    void animateAlpha(double alpha);
    // Places the title bar and the content view and lays their children out, at once.
    void layoutContent();

    VLTitleBarView* mTitleBar;
    VLAutoresizingView* mContentView;
    QString mFrameName;
    VLUserDefaults* mDefaults = nullptr;
    std::shared_ptr<VLTimer> mAlphaAnimation;
    std::shared_ptr<VLTimer> mOrderOutTimer;
    bool mSnapping = false;
};
