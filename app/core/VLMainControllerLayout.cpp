#include "VLMainController.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLNowPlayingBox.h"
#include "browser/VLSplitView.h"
#include "browser/VLTitleBarView.h"
#include "controls/VLAutoresizingView.h"
#include "controls/VLMenuItems.h"
#include "controls/VLPopUpButton.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLWindowButton.h"
#include "defaults/VLUserDefaults.h"
#include "images/VLImages.h"
#include "library/VLDataManager.h"
#include "player/VLPlayer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>

namespace
{
constexpr int kCompactHeight = 81;
const QString kPreZoom = QStringLiteral("PreZoom");
} // namespace

void VLMainController::addWindowButtons()
{
    mainWin->setWindowTitle(QString());
    VLTitleBarView* titleBar = mainWin->titleBarView();
    const QRect f = titleBar->closeButton()->geometry();
    if (fullScreenButton) {
        fullScreenButton->setParent(titleBar);
        fullScreenButton->setGeometry(f.translated(17, 0));
        fullScreenButton->show();
    }
    if (snapback) {
        snapback->setParent(titleBar);
        snapback->setGeometry(f.translated(34, 0));
        snapback->hide();
    }
    if (popup) {
        popup->setParent(titleBar);
        popup->show();
    }
    if (lyricsButton) {
        lyricsButton->setParent(titleBar);
        lyricsButton->setGeometry(titleBar->width() - 20, f.y() - 1, f.width(), f.height() + 2);
        titleBar->setAutoresizingMask(lyricsButton, VLAutoresizingView::MinXMargin);
        lyricsButton->hide();
    }
    if (windowTitleField) {
        windowTitleField->setParent(titleBar);
        windowTitleField->move(windowTitleField->x(), titleBar->height() - 19);
        windowTitleField->hide();
    }
    connect(mainWin, &VLBrowserWindow::didResize, this, &VLMainController::resizePopUpMenu,
            Qt::UniqueConnection);
}

void VLMainController::refreshPlaylistsMenu()
{
    if (!popup || !mDataManager)
        return;
    auto* menu = new QMenu(QStringLiteral("Playlists"));
    for (const VLPlaylistRecord& playlist : mDataManager->playlists()) {
        const qint64 kind = playlist.distinguishedKind == 0 && playlist.hasSmartInfo
                                ? 1
                                : playlist.distinguishedKind;
        QAction* item = menu->addAction(playlist.name);
        VLSetTag(item, int(playlist.playlistID));
        const QPixmap icon = VLImages::pixmapNamed(QStringLiteral("playlistKind%1.png").arg(kind));
        if (!icon.isNull())
            item->setIcon(
                QIcon(icon.scaled(16 * icon.devicePixelRatio(), 16 * icon.devicePixelRatio(),
                                  Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    popup->setMenu(menu);
    popup->selectItemAtIndex(mDataManager->playlistIndex());
    resizePopUpMenu();
    if (mPlayer && mPlayer->currentPlaylistIsPartyShuffle())
        revealCurrentAlbum(false);
}

void VLMainController::resizePopUpMenu()
{
    if (!popup || popup->indexOfSelectedItem() < 0)
        return;
    QWidget* titleBar = mainWin->titleBarView();
    const int w = popup->fontMetrics().horizontalAdvance(popup->titleOfSelectedItem());
    const int width = w + 26;
    popup->setGeometry(titleBar->width() / 2 - width / 2, 1, width, 20);
    titleBar->update();
}

void VLMainController::popUpMenuItemSelected(int index)
{
    resizePopUpMenu();
    if (!mDataManager)
        return;
    mDataManager->applyFilterWithPlaylist(index);
    imageFlowView->setSelectedIndex(0);
}

void VLMainController::toggleZoom(bool fromSelf)
{
    VLUserDefaults& defaults = mPlatform.defaults;
    const int h = VLNowPlayingBox::kHeight;
    if (imageFlowView->isHidden()) {
        // Leaving the compact form.
        if (modeControl) {
            modeControl->setSegmentCount(3);
            modeControl->setSegmentWidth(2, 30);
            modeControl->setImage(2, QStringLiteral("buttonInfo.png"));
            modeControl->setLabel(2, QStringLiteral("info"));
            modeControl->resize(modeControl->sizeHint());
        }
        imageFlowView->show();
        imageFlowView->setFocus(Qt::OtherFocusReason);
        if (!fromSelf)
            if (const std::optional<QRect> frame = defaults.frameForName(kPreZoom))
                mainWin->setFrame(*frame);
        if (boxHiddenBeforeCompact) {
            invalidateNowPlayingTimer();
            stopTicker();
            const QRect content = mainWin->contentView()->rect();
            if (nowPlayingBox)
                nowPlayingBox->move(0, content.height());
            if (splitView)
                splitView->setGeometry(0, 0, content.width(), content.height());
            nowPlayingBoxIsHidden = true;
        }
        if (splitView)
            splitView->hideList();
        defaults.removeObject(QStringLiteral("NSWindow Frame ") + kPreZoom);
        mainWin->setWindowTitle(QString());
        if (!mSearchString.isEmpty()) {
            if (windowTitleField)
                windowTitleField->show();
            if (snapback)
                snapback->show();
        } else if (popup) {
            popup->show();
        }
        mainWin->update();
        inputBlocked = false;
        return;
    }
    // Going compact.
    const QRect frame = mainWin->frame();
    defaults.saveFrame(kPreZoom, frame);
    boxHiddenBeforeCompact = false;
    if (nowPlayingBoxIsHidden) {
        const QRect content = mainWin->contentView()->rect();
        if (splitView)
            splitView->setGeometry(0, 0, content.width(), content.height() - h);
        if (nowPlayingBox)
            nowPlayingBox->move(0, content.height() - h);
        nowPlayingBoxIsHidden = false;
        boxHiddenBeforeCompact = true;
        restartNowPlayingTimer();
        startTicker();
    }
    imageFlowView->hide();
    if (modeControl) {
        modeControl->setSegmentCount(2);
        modeControl->resize(modeControl->sizeHint());
    }
    for (QWidget* widget : {static_cast<QWidget*>(popup), static_cast<QWidget*>(windowTitleField),
                            static_cast<QWidget*>(snapback)})
        if (widget)
            widget->hide();
    mainWin->setWindowTitle(QStringLiteral("Vellicor"));
    if (!fromSelf)
        mainWin->setFrame(QRect(frame.x(), frame.y(), frame.width(), kCompactHeight));
    inputBlocked = true;
}

void VLMainController::showHideSplitView()
{
    if (!splitView)
        return;
    if (splitView->isListViewHidden() && mDataManager) {
        mSongArray = mDataManager->tracksOfCurrentSelection().value_or(VLTrackList());
        updateTableView();
    }
    splitView->toggleHidden();
}

void VLMainController::willEnterFullscreen(bool) {}

void VLMainController::popupTracksMenu(QMouseEvent*) {}

void VLMainController::popupAppMenu(QMouseEvent*) {}
