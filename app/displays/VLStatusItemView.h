#pragma once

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
// the icon closes the pop-up unless the mouse goes into it; leaving the pop-up closes it.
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
    // The spot on the screen the item stands for when it is not on screen itself; an empty
    // rectangle goes back to the view's own frame.
    void setAnchor(const QRect& frame) { mAnchor = frame; }
    // The item's frame on the screen: the anchor, else what `frameProvider` answers (the window
    // server's own answer for a window a tray host embedded), else the view's geometry.
    QRect itemFrame() const;
    void setFrameProvider(std::function<QRect()> provider) { mFrameProvider = std::move(provider); }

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

private:
    void openPopup();

    VLClock& mClock;
    VLNotificationCenter& mCenter;
    VLUserDefaults& mDefaults;
    bool mIsHighlighted = false;
    bool mDidPerformClick = false;
    bool mListening = false;
    std::unique_ptr<VLAttachedWindow> mAttachedWindow;
    QPointer<QWidget> mMouseOverView;
    std::shared_ptr<VLTimer> mAttachTimer;
    QString mImageName;
    QRect mAnchor;
    std::function<QRect()> mFrameProvider;
};
