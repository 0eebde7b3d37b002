#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class VLAttachedWindow;
class VLClock;
class VLNotificationCenter;
class VLTimer;
class VLUserDefaults;
struct VLNotification;

// The program's icon in the tray: a left click asks for the status menu ("PopupStatusMenu"), a
// right click toggles the browser ("HotKey" with "Vellicor"), and resting the mouse on it opens,
// after "PopUpDelay" seconds, the pop-up with the now-playing controls hanging from it. Leaving
// the icon closes the pop-up unless the mouse goes into it; leaving the pop-up closes it. The
// middle button opens or closes the pop-up at once; the wheel turns the volume.
//
// With the XEmbed tray the view is the docked window itself and gets the mouse from the window
// system. A tray that reports no hover (StatusNotifierItem) calls the same operations with the
// spot the host gave (setAnchor). Main thread only.
class VLStatusItemView : public QWidget
{
    Q_OBJECT
public:
    VLStatusItemView(VLClock& clock, VLNotificationCenter& center, VLUserDefaults& defaults,
                     QWidget* parent = nullptr);
    ~VLStatusItemView() override;

    // The pop-up's content; borrowed while the pop-up is open.
    void setMouseOverView(QWidget* view) { mMouseOverView = view; }
    // Switch the pop-up on and off ("StatusBarControlsEnabled").
    void addMouseOverListener();
    void removeMouseOverListener();
    bool isListening() const { return mListening; }

    // Tracking-area callbacks: the item's own area, or the pop-up's (`popupArea`).
    void mouseEntered();
    void mouseExited(bool popupArea);
    void attachWindow();
    void detachWindow();
    void mouseDown();
    void mouseUp();
    void rightMouseDown();
    void rightMouseUp();
    void showMenu();
    void setHighlighted(bool flag);
    // A menu closed: the status menu's closing takes the pressed look away.
    void didEndTracking(const VLNotification& notification);

    // A tray without hover: opens the pop-up hanging from `frame` on the screen at once, or
    // closes the open one.
    void popUpAt(const QRect& frame);
    // The middle button: the pop-up at once from the item's frame, or closed when open.
    void togglePopup();
    // The mouse wheel over the item, in notches (positive: up): the volume up or down, a step a
    // notch ("HotKey" with "VolumeUp" or "VolumeDown").
    void scrollWheel(int notches);
    // The spot on the screen the item stands for when it is not on screen itself; an empty
    // rectangle goes back to the view's own frame.
    void setAnchor(const QRect& frame) { mAnchor = frame; }
    // The item's frame on the screen: the anchor, else what `frameProvider` answers (the window
    // server's own answer for a window a tray host embedded), else the view's geometry.
    QRect itemFrame() const;
    void setFrameProvider(std::function<QRect()> provider) { mFrameProvider = std::move(provider); }
    // What finds the panel at a point of the screen (an empty rectangle: none).
    void setPanelProvider(std::function<QRect(const QPoint&)> provider)
    {
        mPanelProvider = std::move(provider);
    }
    // The spot the pop-up and the menus hang from: the item's frame stretched across the panel
    // that holds it, so that they open beside the panel and leave it in sight.
    QRect popupAnchor() const;
    // `item` stretched across `panel` when `panel` is a horizontal strip that holds the item's
    // middle; `item` itself otherwise.
    static QRect besidePanel(const QRect& item, const QRect& panel);

    bool isHighlighted() const { return mIsHighlighted; }
    bool didPerformClick() const { return mDidPerformClick; }
    VLAttachedWindow* attachedWindow() const { return mAttachedWindow.get(); }
    const QString& imageName() const { return mImageName; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void openPopup();

    VLClock& mClock;
    VLNotificationCenter& mCenter;
    VLUserDefaults& mDefaults;
    bool mIsHighlighted = false;
    bool mDidPerformClick = false;
    bool mListening = false;
    std::unique_ptr<VLAttachedWindow> mAttachedWindow;
    // Closed pop-ups that wait for the event loop to delete them: a pop-up closes from inside
    // its own leave event, which Qt goes on delivering to it after the handler returns.
    QList<QPointer<VLAttachedWindow>> mClosedWindows;
    QPointer<QWidget> mMouseOverView;
    std::shared_ptr<VLTimer> mAttachTimer;
    QString mImageName;
    QRect mAnchor;
    std::function<QRect()> mFrameProvider;
    std::function<QRect(const QPoint&)> mPanelProvider;
    int mWheelAngle = 0; // eighths of a degree not yet turned into notches
};
