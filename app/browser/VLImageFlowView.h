#pragma once

#include "VLArtworkPipeline.h"
#include "VLImageFlowRenderer.h"
#include "VLImageFlowState.h"
#include "VLPlatform.h"
#include "VLSideSurfaces.h"
#include "library/VLImageFlowBrowser.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <memory>

class InfoView;
class MenuView;
class VLBorderlessWindow;
class VLBrowserController;
class VLCursor;
class VLDataManager;
class VLSplitView;
class VLTimer;
struct VLKeyEvent;

// The cover-flow row of the browser: the albums of its data source (the library model) in
// perspective, the selected one in front with its title and artist below, each with a
// reflection. Left and Right (and the scroll wheel, a drag or a click on a side cover) move the
// selection, which glides on the clock; every change of selection reaches the main controller.
// The state lives in VLImageFlowState, the covers in VLArtworkPipeline (prepared on the
// cover-flow artwork worker), the drawing in VLImageFlowRenderer. Main thread only.
class VLImageFlowView : public QWidget, public VLImageFlowBrowser
{
    Q_OBJECT
public:
    explicit VLImageFlowView(const VLPlatform& platform, QWidget* parent = nullptr);
    ~VLImageFlowView() override;

    // Outlet: receives selection changes and commands.
    VLBrowserController* mainController = nullptr;

    // Fonts from the settings ("ImageFlowFont" from 10.6 on), white cell borders.
    void awakeFromNib(const VLUserDefaults& defaults);

    void setDataSource(VLDataManager* dataSource);
    VLDataManager* dataSource() const { return mDataSource; }

    // VLImageFlowBrowser
    void reloadData() override;
    int selectedIndex() const override { return mState.selectedIndex(); }
    void setSelectedIndex(int index) override;
    void keepSelection(int index, bool sameAlbum) override;
    bool isWindowVisible() const override;
    bool isFullScreen() const override { return fullscreen; }
    void showMenu() override;

    bool fullScreen() const { return fullscreen; }
    // Set while another view covers the row (the lyrics panel); the controller reads it back as
    // the lyrics-shown state.
    bool updatesCGSurfaceOnDrawRect() const { return mUpdatesSurfaceOnDraw; }
    void setUpdatesCGSurfaceOnDrawRect(bool flag) { mUpdatesSurfaceOnDraw = flag; }
    // Fades the screens to black, enters or leaves full screen and fades back.
    void toggleFullScreen();
    // Ends the cover-flow artwork worker, waiting for the job it runs; no cover or artwork
    // arrives after it. Called before what the worker's jobs use (the player) goes away.
    void stopArtworkWorker();
    // Fades the overlay out when it is shown, else shows it.
    void toggleMenu();
    // Removes the overlay at once.
    void hideMenu();
    bool menuIsVisible() const;
    // The key routing of the view (virtual key codes; the remote sends its keys here too).
    // Returns whether the view acted on the key.
    bool keyDown(const VLKeyEvent& key, bool isARepeat = false);
    // The albums shown, as the data source has them now.
    int numberOfItems() const;
    bool isAnimating() const { return mState.isAnimating(); }
    // The rectangle of the selected cover, in view coordinates.
    QRectF selectedImageFrame() const;
    int heightOfInfoSpace() const { return fullscreen ? 150 : 52; }
    // The scroll position: the selection once the glide has come to rest.
    double scrollPosition() const { return mState.position(); }

    // The image cache's callbacks: with "CacheManagerBehavior" 0 the albums are read again first.
    void cacheWasFlushed();
    void cacheDidPurge();
    VLArtworkPipeline& artworkPipeline() { return *mPipeline; }
    const VLSideSurfaces& sideSurfaces() const { return mSurfaces; }

    // The default bound of the cover cache; the setting "ImageFlowCacheSize" (MiB) overrides it.
    static constexpr int kDefaultCacheMegabytes = 64;

    QSize sizeHint() const override { return QSize(560, 300); }

signals:
    // The albums were read again from the data source (their number may have changed).
    void didReloadData();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void enterFullScreen();
    void exitFullScreen();
    void didStabilize();
    // The late-artwork lookup of the selected album: the media player's artwork for its tracks,
    // fetched on the artwork worker, for an album without a picture of its own.
    void detachedThread();
    void coverReady(const QString& uid);
    // Tells the main controller (or, in full screen, the info bar) which album is selected.
    void reportSelection(int index);
    int slideAt(const QPointF& point) const;
    VLImageFlowRenderer::Layout layout() const;
    bool mouseLocationIsInSelectedImageFrame(const QPointF& point) const;
    bool isPressed(int keyCode) const;

    VLPlatform mPlatform;
    VLDataManager* mDataSource = nullptr;
    VLImageFlowState mState;
    std::unique_ptr<VLArtworkPipeline> mPipeline;
    VLSideSurfaces mSurfaces;
    unsigned mPurgesSeen = 0;
    QString mLookupUnderWay; // the album whose late artwork is being fetched
    QFont mTitleFont;
    QFont mSubtitleFont;
    bool fullscreen = false;
    bool mUpdatesSurfaceOnDraw = false;
    // Full screen: the window the view moves into, the split view it comes back to, the info bar
    // and the cursor hider (these exist only in full screen).
    QPointer<QWidget> mFullScreenWindow; // a child window of the browser window
    VLSplitView* mSplitView = nullptr;
    VLBorderlessWindow* mInfoWindow = nullptr;
    InfoView* infoView = nullptr;
    std::unique_ptr<VLCursor> idleTimer;
    // The track overlay, made on first use and kept; its window is owned by the view.
    MenuView* menuView = nullptr;
    std::unique_ptr<VLBorderlessWindow> mMenuWindow;
    std::shared_ptr<VLTimer> mMenuTimer;
    // The keys whose press this view received and whose release is still to come, with the
    // modifiers held at the press: a release acts only when its press came here (not to a menu
    // the press closed, nor to a shortcut), and with the modifiers of both.
    QList<std::pair<int, unsigned>> mPressedKeys;
    bool mDragging = false;
    double mDragStartX = 0;
    int mDragStartIndex = 0;
};
