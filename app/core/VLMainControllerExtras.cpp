/*
 * Switches the browser's side features: the lyrics panel, floating on top, desktop art, the about
 * and preferences panels, copying the track name and opening web pages. The lyrics panel and the
 * two panels each take the browser's place for a while, and flags record what must be brought back
 * afterwards. Closing a panel is noticed through an event filter, which returns the browser once
 * neither panel is left open. Desktop art is refreshed through the same track-info path that
 * launch uses.
 */
#include "VLMainController.h"
#include "alerts/VLAlert.h"
#include "application/VLApplication.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLSplitView.h"
#include "browser/VLTitleBarView.h"
#include "controls/VLPopUpButton.h"
#include "controls/VLWindowButton.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLDesktopWindow.h"
#include "notifications/VLNotification.h"
#include "player/VLPlayer.h"
#include "text/VLLocalized.h"
#include "workspace/VLWorkspace.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTextEdit>
#include <QUrl>

namespace
{
const char* const kSupportPage = "https://vellicor.org/support/";
const char* const kForumPage = "https://vellicor.org/forum/";
const char* const kLastFMSite = "https://www.last.fm";
} // namespace

// The lyrics panel is the view holding the lyrics' scroll view; it lives as a hidden child of
// the cover-flow view and covers it while it is shown.
bool VLMainController::isLyricsShown() const
{
    return imageFlowView && imageFlowView->updatesCGSurfaceOnDrawRect();
}

void VLMainController::toggleLyrics()
{
    if (mPlatform.defaults.boolForKey(QStringLiteral("SnowLeopard")) || !imageFlowView ||
        !scrollView)
        return;
    QWidget* panel = scrollView->parentWidget();
    // The direction is settled once, before anything changes, because the flag behind
    // isLyricsShown is switched further down.
    const bool showing = !isLyricsShown();
    // Like the lyrics button, which shows only then: no panel without lyrics.
    if (showing && (!lyricsView || lyricsView->toPlainText().isEmpty()))
        return;
    // Input is blocked for exactly as long as the panel is shown. It is set after the early
    // returns, so a refused request leaves it as it was.
    inputBlocked = showing;
    if (showing) {
        if (splitView) {
            splitView->hideList();
            splitView->repaint();
        }
        QString title;
        // Without a player or a current track the title stays empty, and the panel still opens.
        if (const std::optional<QVariantMap> info =
                mPlayer ? mPlayer->trackInfo() : std::optional<QVariantMap>())
            title = QStringLiteral("%1 - %2").arg(info->value(QStringLiteral("Artist")).toString(),
                                                  info->value(QStringLiteral("Name")).toString());
        imageFlowView->setUpdatesCGSurfaceOnDrawRect(true);
        for (QWidget* control : {static_cast<QWidget*>(windowTitleField),
                                 static_cast<QWidget*>(popup), static_cast<QWidget*>(snapback)})
            if (control)
                control->hide();
        mainWin->setWindowTitle(title);
        mainWin->titleBarView()->update();
        // Giving a widget a new parent hides it in Qt, so the show call below is needed. The
        // geometry is set each time because the cover-flow view may have been resized since the
        // last showing.
        panel->setParent(imageFlowView);
        panel->setGeometry(0, 0, imageFlowView->width(), imageFlowView->height());
        panel->show();
        panel->raise();
        scrollView->setFocus(Qt::OtherFocusReason);
        return;
    }
    panel->hide();
    mainWin->setWindowTitle(QString());
    mainWin->titleBarView()->update();
    // The title bar goes back to one of two states: an active search shows its title and the
    // snapback button, otherwise the playlist pop-up returns.
    if (!mSearchString.isEmpty()) {
        resizeWindowTitleWidth();
        if (windowTitleField)
            windowTitleField->show();
        if (snapback)
            snapback->show();
    } else if (popup) {
        popup->show();
    }
    imageFlowView->setFocus(Qt::OtherFocusReason);
    mainWin->repaint();
    // isLyricsShown reads this flag, so the panel counts as shown until this last step.
    imageFlowView->setUpdatesCGSurfaceOnDrawRect(false);
}

void VLMainController::toggleFloater()
{
    floating = !floating;
    // Stored before the early return, so that switching off is remembered as well as switching on.
    storeSetting(QStringLiteral("FloatOnTop"), floating);
    if (!floating)
        return;
    VLSupressionAlert(mPlatform.alerts, mPlatform.defaults, VLLocalized("Float On Top"),
                      VLLocalized("The browser stays in front of the other windows, and its "
                                  "albums follow the library as it changes."),
                      QStringLiteral("FloatAlertSuppress"), QStringLiteral("NSApplicationIcon"));
    // Switching on brings up a hidden browser, as there would otherwise be nothing to float.
    if (!mainWin->isVisible()) {
        mApplication.activate();
        mainWin->orderBack();
    }
}

void VLMainController::toggleDeskArt(bool on)
{
    if (!on) {
        if (deskWin)
            deskWin->orderOut();
        return;
    }
    if (!mPlayer)
        return;
    // Switching on shows nothing by itself: the current track is passed through updateTrackInfo as
    // if it had just been announced. Without track info nothing happens.
    if (const std::optional<QVariantMap> info = mPlayer->trackInfo())
        updateTrackInfo(VLNotification{QStringLiteral("noShow"), QVariant(), *info});
}

void VLMainController::toggleAboutPanel()
{
    showPanelInPlaceOfBrowser(aboutWin);
}

void VLMainController::togglePrefsPanel()
{
    showPanelInPlaceOfBrowser(prefsWin);
}

void VLMainController::showPanelInPlaceOfBrowser(QWidget* panel)
{
    // The flag is set only when this call hides the browser, and it is not cleared otherwise.
    // Opening the second panel while the first is up therefore keeps the promise to bring the
    // browser back.
    if (mainWin->isVisible()) {
        mainWin->orderOut();
        browserAwayForPanel = true;
    }
    mApplication.activate();
    if (!panel)
        return;
    // Installing the same filter again on each showing is harmless, since Qt keeps a single entry
    // for it.
    panel->installEventFilter(this);
    panel->show();
    panel->raise();
    panel->activateWindow();
}

bool VLMainController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && browserAwayForPanel &&
        (watched == prefsWin || watched == aboutWin)) {
        // With both panels open, closing the first leaves the browser away and the flag set;
        // closing the second finds no visible panel and brings the browser back.
        QWidget* other = watched == prefsWin ? aboutWin : prefsWin;
        if (!other || !other->isVisible()) {
            browserAwayForPanel = false;
            mainWin->orderBack();
        }
    }
    // The close event is passed on rather than consumed, so the panel still closes.
    return QObject::eventFilter(watched, event);
}

void VLMainController::copyTrackName()
{
    const std::optional<QVariantMap> info =
        mPlayer ? mPlayer->trackInfo() : std::optional<QVariantMap>();
    // The clipboard keeps its contents when there is no current track.
    if (!info)
        return;
    QGuiApplication::clipboard()->setText(
        QStringLiteral("%1 - %2").arg(info->value(QStringLiteral("Artist")).toString(),
                                      info->value(QStringLiteral("Name")).toString()));
}

// Tags 0 to 2 have pages of their own; any other tag, including a negative one, leads to the
// sign-up page.
QUrl VLMainController::urlForTag(int tag) const
{
    switch (tag) {
    case 0:
        return QUrl(QString::fromLatin1(kSupportPage));
    case 1:
        return QUrl(QString::fromLatin1(kForumPage));
    case 2:
        return QUrl(QString::fromLatin1(kLastFMSite) + QStringLiteral("/dashboard"));
    default:
        return QUrl(QString::fromLatin1(kLastFMSite) + QStringLiteral("/join"));
    }
}

void VLMainController::openURL(int tag)
{
    mPlatform.workspace.openURL(urlForTag(tag));
}
