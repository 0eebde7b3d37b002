#pragma once

#include "VLCoverCache.h"
#include "VLImageFlowRenderer.h"
#include "library/VLImageFlowBrowser.h"

#include <QFont>
#include <QWidget>
#include <memory>

class VLBrowserController;
class VLClock;
class VLDataManager;
class VLTimer;
class VLUserDefaults;

// The cover-flow row of the browser: the albums of its data source (the library model) in
// perspective, the selected one in front with its title and artist below, each with a
// reflection. Left and Right (and the scroll wheel, a drag or a click on a side cover) move the
// selection, which glides on the clock; every change of selection reaches the main controller.
// Main thread only.
class VLImageFlowView : public QWidget, public VLImageFlowBrowser
{
    Q_OBJECT
public:
    VLImageFlowView(VLClock& clock, QWidget* parent = nullptr);
    ~VLImageFlowView() override;

    // Outlet: receives selection changes and commands.
    VLBrowserController* mainController = nullptr;

    // Fonts from the settings ("ImageFlowFont" from 10.6 on), white cell borders.
    void awakeFromNib(const VLUserDefaults& defaults);

    void setDataSource(VLDataManager* dataSource);
    VLDataManager* dataSource() const { return mDataSource; }

    // VLImageFlowBrowser
    void reloadData() override;
    int selectedIndex() const override { return mSelected; }
    void setSelectedIndex(int index) override;
    bool isWindowVisible() const override;
    bool isFullScreen() const override { return fullscreen; }
    void showMenu() override;

    bool fullScreen() const { return fullscreen; }
    // Set while another view covers the row (the lyrics panel); the controller reads it back as
    // the lyrics-shown state.
    bool updatesCGSurfaceOnDrawRect() const { return mUpdatesSurfaceOnDraw; }
    void setUpdatesCGSurfaceOnDrawRect(bool flag) { mUpdatesSurfaceOnDraw = flag; }
    void toggleFullScreen();
    // The albums shown, as the data source has them now.
    int numberOfItems() const;
    bool isAnimating() const;
    // The rectangle of the selected cover, in view coordinates.
    QRectF selectedImageFrame() const;
    int heightOfInfoSpace() const { return fullscreen ? 150 : 52; }
    // The scroll position: the selection once the glide has come to rest.
    double scrollPosition() const { return mPosition; }

    QSize sizeHint() const override { return QSize(560, 300); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void step();
    void didStabilize();
    int slideAt(const QPointF& point) const;
    VLImageFlowRenderer::Layout layout() const;
    bool mouseLocationIsInSelectedImageFrame(const QPointF& point) const;

    VLClock& mClock;
    VLDataManager* mDataSource = nullptr;
    VLCoverCache mCovers;
    QFont mTitleFont;
    QFont mSubtitleFont;
    bool fullscreen = false;
    bool mUpdatesSurfaceOnDraw = false;
    int mSelected = 0;
    double mPosition = 0;
    std::shared_ptr<VLTimer> mAnimation;
    bool mDragging = false;
    double mDragStartX = 0;
    int mDragStartIndex = 0;
};
