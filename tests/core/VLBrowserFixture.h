#pragma once

#include "VLSpineFixture.h"

#include <QString>
#include <memory>

class VLPlayerPlaylist;

// The launched program with the keyboard of its browser: keys reach the cover-flow view as the
// window system delivers them (a press, then a release), and the embedded player's state is read
// back.
class VLBrowserFixture : public VLSpineFixture
{
protected:
    // Types each character of `text` (letters, digits, space).
    void type(const QString& text);
    // Presses and releases a key without text (Qt::Key_Return, Qt::Key_Escape, ...).
    void press(int qtKey);
    // Shows the track list (Return with the list hidden) and lets the slide finish.
    void showList();
    // Chooses the playlist titled `name` in the title bar's menu.
    void selectPlaylist(const QString& name);
    // Selects the list's row `row`.
    void selectRow(int row);
    // The player's current track and playlist; empty when stopped.
    QString playingID();
    QString playingPlaylist();
    // The player's temporary playlist ("Vellicor"), or null.
    std::shared_ptr<VLPlayerPlaylist> queue();
    // The index in the album index of the album titled `title` among the shown ones, or -1.
    int shownAlbum(const QString& title);
};
