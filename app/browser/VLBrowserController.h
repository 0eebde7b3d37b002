#pragma once

#include <QImage>
#include <QSize>
#include <functional>

class QMouseEvent;
struct VLKeyEvent;

// What the cover-flow view and the browser window ask of the main controller (which implements
// it). Main thread only, except where a method says otherwise.
class VLBrowserController
{
public:
    virtual ~VLBrowserController() = default;

    // The cover-flow selection changed (not in full screen): the track list follows.
    virtual void selectionChanged(int index) = 0;
    // Up (126) or Down (125) in the cover-flow view: move the track list's selection.
    virtual void setTableViewSelection(int keyCode) = 0;
    // Holding Delete in the cover-flow view clears the search text.
    virtual void clearSearchString() = 0;
    // A key the cover-flow view does not handle, for type-to-search.
    virtual void keyUp(const VLKeyEvent& event) = 0;
    // A right click or modified click on the selected cover / elsewhere in the row.
    virtual void popupTracksMenu(QMouseEvent* event) = 0;
    virtual void popupAppMenu(QMouseEvent* event) = 0;
    // The middle button: play the selected album.
    virtual void playSelectedAlbum() = 0;
    // A row of the full-screen track overlay was chosen: play (or queue) that track of the
    // selected album.
    virtual void songSelected(int row) = 0;
    // Called before the view enters (true) or leaves (false) full screen.
    virtual void willEnterFullscreen(bool entering) = 0;
    // Any thread (the cover-flow worker): the selected album's artwork, or a null image.
    virtual QImage artworkDataForSelectedItem() = 0;
    // Main thread: the look-up of the selected album's artwork in the player, to run on the
    // cover-flow worker (it holds no reference to the controller, only to its player, which stays
    // until the view's worker has stopped); none when there is nothing to look up.
    virtual std::function<QImage()> artworkLookupForSelectedItem() = 0;
    // The browser window asks for the size it may take for a proposed one, and tells when it
    // took a new size.
    virtual QSize windowWillResize(const QSize& proposed) = 0;
    virtual void windowDidResize() = 0;
};
