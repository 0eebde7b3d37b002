// The track list and the keyboard of the browser: its rows, the playing row, the search text
// and the keys that act on them.
#include "VLMainController.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLEmptyStateView.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLSplitView.h"
#include "browser/VLTrackListModel.h"
#include "controls/TransparentTableView.h"
#include "controls/VLMenuItems.h"
#include "controls/VLPopUpButton.h"
#include "controls/VLWindowButton.h"
#include "keys/VLKeyCodes.h"
#include "library/VLDataManager.h"
#include "library/VLDiacritics.h"
#include "player/VLPlayer.h"

#include <QLabel>

namespace
{

const QColor kTextColor(220, 220, 220);
const QColor kDimmedTextColor(96, 96, 96);

// Letters, marks and digits start a search; punctuation, symbols and control keys do not.
bool startsSearch(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char32_t first = text.toUcs4().front();
    return QChar::isLetterOrNumber(first) || QChar::isMark(first);
}

} // namespace

bool VLMainController::isListViewHidden() const
{
    return !splitView || splitView->isListViewHidden();
}

void VLMainController::selectionChanged(int)
{
    if (!mDataManager || isListViewHidden())
        return;
    if (std::optional<VLTrackList> tracks = mDataManager->tracksOfCurrentSelection()) {
        mSongArray = std::move(*tracks);
        updateTableView();
    }
}

void VLMainController::refillSongArray()
{
    mSongArray = mDataManager ? mDataManager->tracksOfCurrentSelection().value_or(VLTrackList())
                              : VLTrackList();
}

void VLMainController::setTableViewSelection(int keyCode)
{
    if (!tableView || !tableView->model())
        return;
    // With no row selected, Down selects the first.
    const int current = tableView->currentIndex().isValid() ? tableView->currentIndex().row() : -1;
    const int row = keyCode == VLKey::UpArrow ? current - 1 : current + 1;
    if (row < 0 || row >= tableView->model()->rowCount())
        return;
    tableView->selectRow(row);
    tableView->scrollTo(tableView->model()->index(row, 0));
}

void VLMainController::updateTableView()
{
    currentlyPlayingRow = -1;
    if (mPlayer && !mPlayer->isStopped()) {
        // Another playlist than the one playing shows its own rows: nothing of it is marked.
        const bool otherPlaylist = popup && popup->indexOfSelectedItem() > 0 &&
                                   popup->selectedItem() &&
                                   VLTag(popup->selectedItem()) != mPlayer->currentPlaylistID();
        if (!otherPlaylist) {
            const QString playing = mPlayer->currentTrackPersistentID();
            for (int row = 0; row < mSongArray.size(); ++row)
                if (mSongArray[row] && mSongArray[row]->persistentID() == playing) {
                    currentlyPlayingRow = row;
                    break;
                }
        }
    }
    mTrackListModel->setTracks(mSongArray);
    mTrackListModel->setPlayingRow(currentlyPlayingRow);
    if (tableView && !mSongArray.isEmpty()) {
        const int row = currentlyPlayingRow >= 0 ? currentlyPlayingRow : 0;
        tableView->selectRow(row);
        tableView->scrollTo(mTrackListModel->index(row, 0));
    }
    mTrackListModel->reload();
}

QColor VLMainController::tableViewTextColor(int row, int column) const
{
    // The name column's cells are the ones that dim and flash; the others keep their colour.
    if (!tableView || column != tableView->columnWithIdentifier(QStringLiteral("name")))
        return QColor();
    const bool flashed = shouldColorMarkCell && row == colorMarkCellIndex;
    if (mSearchString.isEmpty())
        return flashed ? kDimmedTextColor : kTextColor;
    if (flashed)
        return kTextColor;
    const QString name =
        row < mSongArray.size() && mSongArray[row] ? mSongArray[row]->name() : QString();
    const bool matches = stringByStrippingDiacriticsFromString(name).contains(
        stringByStrippingDiacriticsFromString(mSearchString), Qt::CaseInsensitive);
    return matches ? kTextColor : kDimmedTextColor;
}

void VLMainController::applyFilterWithSearchString()
{
    if (!mSearchString.isEmpty()) {
        if (popup)
            popup->hide();
        resizeWindowTitleWidth();
    } else {
        if (windowTitleField)
            windowTitleField->hide();
        if (snapback)
            snapback->hide();
        // The compact form shows no pop-up (a sync applies the search there too).
        if (popup && !imageFlowView->isHidden())
            popup->show();
    }
    if (!mDataManager)
        return;
    if (mainWin->emptyStateView)
        mainWin->emptyStateView->setSearchText(mSearchString);
    mDataManager->applyFilterWithSearchString(mSearchString);
    selectionChanged(imageFlowView->selectedIndex());
}

void VLMainController::clearSearchString()
{
    if (mSearchString.isEmpty())
        return;
    mSearchString.clear();
    applyFilterWithSearchString();
}

void VLMainController::escapeButtonPressed()
{
    if (!mSearchString.isEmpty())
        clearSearchString();
    else if (isListViewHidden())
        mainWin->fadeOut();
    else
        showHideSplitView();
}

void VLMainController::keyUp(const VLKeyEvent& event)
{
    // The lyrics keep the keyboard while they are up; Escape puts them away.
    if (event.keyCode == VLKey::Escape && isLyricsShown()) {
        toggleLyrics();
        return;
    }
    if (inputBlocked)
        return;
    switch (event.keyCode) {
    case VLKey::LeftArrow:
    case VLKey::RightArrow:
    case VLKey::DownArrow:
    case VLKey::UpArrow:
        return;
    case VLKey::Escape:
        escapeButtonPressed();
        return;
    case VLKey::Space:
        if (mSearchString.isEmpty()) {
            playPause();
            return;
        }
        mSearchString.append(u' ');
        applyFilterWithSearchString();
        return;
    case VLKey::Return:
        if (isListViewHidden())
            showHideSplitView();
        else
            playSelectedSong();
        return;
    case VLKey::Delete:
        if (mSearchString.isEmpty())
            return;
        mSearchString.chop(1);
        applyFilterWithSearchString();
        return;
    default:
        applySearchKey(event);
        return;
    }
}

void VLMainController::applySearchKey(const VLKeyEvent& event)
{
    // The class is judged on the unmodified key; what is added is the text the key typed. A
    // combination with Ctrl or Super is a command, never text (Ctrl+K adds no "k"); Alt and
    // AltGr type letters on many layouts.
    constexpr unsigned kCommandMasks = VLKey::CommandMask | VLKey::ControlMask;
    if ((event.modifierFlags & kCommandMasks) != 0 ||
        !startsSearch(event.charactersIgnoringModifiers) || event.characters.isEmpty() ||
        event.characters.at(0).category() == QChar::Other_Control)
        return;
    mSearchString.append(event.characters);
    applyFilterWithSearchString();
    imageFlowView->setSelectedIndex(0);
}
