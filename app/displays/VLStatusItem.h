#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <memory>

class QMenu;
class QWidget;
class VLClock;
class VLNotificationCenter;
class VLStatusItemView;
class VLStatusNotifierItem;
class VLUserDefaults;

// The program's item in the desktop's tray, on the back end the desktop offers, chosen when it
// is shown: the StatusNotifierItem protocol when a StatusNotifierWatcher is on the session bus,
// else the XEmbed system tray when a tray host owns the X11 screen's tray selection. Without
// either it writes one log line and the program goes on without it.
//
// XEmbed: the docked window is the VLStatusItemView (left click the status menu, right click the
// browser, middle click or hovering the pop-up, the wheel the volume). StatusNotifierItem: the
// status menu is exported for the host to draw (its right click); Activate (the left click)
// toggles the browser, SecondaryActivate (the middle click) opens the pop-up at the host's point,
// Scroll turns the volume, ContextMenu (a host that draws no menu) opens the program's own status
// menu; the tool tip carries the artwork, the track and the artist. Menus and the pop-up open
// beside the panel that holds the item, on the screen.
//
// Main thread only; the pop-up content and the status menu outlive it.
class VLStatusItem : public QObject
{
    Q_OBJECT
public:
    enum class BackEnd { None, StatusNotifier, XEmbed };

    VLStatusItem(VLClock& clock, VLNotificationCenter& center, VLUserDefaults& defaults,
                 QWidget* mouseOverView);
    ~VLStatusItem() override;

    // Puts the item into the tray; the back end it found (None: no tray, logged once).
    BackEnd show();
    // Takes the item out of the tray.
    void hide();
    BackEnd backEnd() const { return mBackEnd; }
    // The status menu, exported to a StatusNotifierItem host; set before show().
    void setMenu(QMenu* menu) { mMenu = menu; }
    // The pop-up switch ("StatusBarControlsEnabled").
    void setPopupEnabled(bool enabled);
    // Opens `menu` hanging from the item, or standing on it when the panel is at the bottom.
    void popUpMenu(QMenu* menu);
    // What plays, for the StatusNotifierItem tool tip; empty texts when nothing plays.
    void setNowPlaying(const QString& name, const QString& artist, const QImage& artwork);

    VLStatusItemView* view() const { return mView.get(); }
    VLStatusNotifierItem* notifierItem() const { return mNotifierItem.get(); }
    // Where the last status menu opened, on the screen.
    QPoint lastMenuPoint() const { return mMenuPoint; }

private:
    bool showStatusNotifier();
    bool showXEmbed();
    // The spot a host's click stands for: its point, or the mouse's where the host gave none.
    static QRect clickFrame(const QPoint& point);

    std::unique_ptr<VLStatusItemView> mView;
    std::unique_ptr<VLStatusNotifierItem> mNotifierItem;
    QMenu* mMenu = nullptr;
    BackEnd mBackEnd = BackEnd::None;
    QPoint mMenuPoint;
    bool mToldNoTray = false;
};
