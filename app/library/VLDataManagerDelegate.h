#pragma once

#include <QString>

// What the library model tells the main controller (which implements it). Main thread only.
class VLDataManagerDelegate
{
public:
    virtual ~VLDataManagerDelegate() = default;

    // The offered playlists were replaced (after every load): rebuild the playlist menu.
    virtual void refreshPlaylistsMenu() = 0;
    // Apply the browser's current search text again (after a sync).
    virtual void applyFilterWithSearchString() = 0;
    // Move the cover-flow row to the playing track's album, keeping the current playlist and
    // search (as when the controller itself is the sender). After a sync.
    virtual void revealCurrentAlbum() = 0;
    // Show or hide the browser's track list (a double click on a cover outside full screen).
    virtual void showHideSplitView() = 0;
    // End the program: the library file cannot be found (the user cancelled the open panel) or
    // cannot be read at launch. The library model copes with a return from this call.
    virtual void terminate() = 0;
    // The user chose the library file at `path` in the open panel: make the player take it as its
    // library. True when it did (the recent-libraries list then names the player's file); false
    // leaves the chosen file to be read as it is.
    virtual bool adoptLibrary(const QString& path) = 0;
    // A load on a worker has been handed over and applied (after endSyncOnMain's own calls).
    virtual void libraryDidLoad() {}
};
