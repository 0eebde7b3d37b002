#pragma once

// What the library model asks of the cover-flow view that shows its albums (the browser
// implements it). Main thread only.
class VLImageFlowBrowser
{
public:
    virtual ~VLImageFlowBrowser() = default;

    // Reads the albums again from its data source (numberOfItemsInImageFlow, imageFlowItemAtIndex).
    virtual void reloadData() = 0;
    // The selected album's index among the shown albums.
    virtual int selectedIndex() const = 0;
    // Selects an album; an index outside the shown albums (-1 included) changes nothing.
    virtual void setSelectedIndex(int index) = 0;
    // The albums were read again and the selected one is now at `index`: reads them and selects
    // it where the row stands, without a glide, so that nothing moves under the user.
    // `sameAlbum` false: the album is gone and the one now at `index` takes its place. A view
    // without a glide of its own simply reads the albums again and selects `index`.
    virtual void keepSelection(int index, bool /*sameAlbum*/)
    {
        reloadData();
        setSelectedIndex(index);
    }
    // Whether the view's window (the browser window) is visible.
    virtual bool isWindowVisible() const = 0;
    // Whether the view is in full-screen mode.
    virtual bool isFullScreen() const = 0;
    // Shows the full-screen track overlay of the selected album.
    virtual void showMenu() = 0;
};
