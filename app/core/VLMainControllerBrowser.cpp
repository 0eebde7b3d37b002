#include "VLMainController.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLSplitView.h"
#include "browser/VLTrackListModel.h"
#include "controls/TransparentTableView.h"
#include "keys/VLKeyCodes.h"
#include "library/VLDataManager.h"

void VLMainController::selectionChanged(int)
{
    if (!mDataManager || !splitView || splitView->isListViewHidden())
        return;
    mSongArray = mDataManager->tracksOfCurrentSelection().value_or(VLTrackList());
    updateTableView();
}

void VLMainController::setTableViewSelection(int keyCode)
{
    if (!tableView || !tableView->model())
        return;
    const int current = tableView->currentIndex().isValid() ? tableView->currentIndex().row() : 0;
    const int row = keyCode == VLKey::UpArrow ? current - 1 : current + 1;
    if (row < 0 || row >= tableView->model()->rowCount())
        return;
    tableView->selectRow(row);
    tableView->scrollTo(tableView->model()->index(row, 0));
}

void VLMainController::clearSearchString()
{
    mSearchString.clear();
}

void VLMainController::keyUp(const VLKeyEvent&) {}

void VLMainController::playSelectedAlbum() {}

void VLMainController::updateTableView()
{
    currentlyPlayingRow = -1;
    mTrackListModel->setTracks(mSongArray);
    mTrackListModel->setPlayingRow(currentlyPlayingRow);
    if (tableView && !mSongArray.isEmpty())
        tableView->selectRow(currentlyPlayingRow >= 0 ? currentlyPlayingRow : 0);
}

void VLMainController::songSelected(int) {}

void VLMainController::timerBeginsIdling(VLUserIdleTimer&) {}
