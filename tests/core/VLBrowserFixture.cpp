/*
 * Turns test steps into input for the launched program and reads its state back. Keys go through
 * Qt's event delivery to the cover-flow view, and then whatever is due on the test clock is run;
 * playlist and row choices call the controller and the table directly. Lookups report a miss as an
 * empty string, null or -1.
 */
#include "VLBrowserFixture.h"

#include "VLMainInterface.h"
#include "browser/VLImageFlowView.h"
#include "controls/TransparentTableView.h"
#include "controls/VLPopUpButton.h"
#include "core/VLMainController.h"
#include "library/VLDataManager.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerSource.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>

namespace
{

void sendKey(QWidget* widget, int qtKey, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &up);
}

} // namespace

void VLBrowserFixture::type(const QString& text)
{
    for (const QChar c : text) {
        // Qt's codes for letter keys are the uppercase Unicode values: "n" goes out as 0x4E,
        // Qt::Key_N, while the text keeps its case.
        const int key = c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        sendKey(controller().imageFlowView, key, QString(c));
        services.clock.runDue();
    }
}

void VLBrowserFixture::press(int qtKey)
{
    const QString text = qtKey == Qt::Key_Return      ? QStringLiteral("\r")
                         : qtKey == Qt::Key_Escape    ? QStringLiteral("\x1b")
                         : qtKey == Qt::Key_Backspace ? QStringLiteral("\b")
                                                      : QString();
    sendKey(controller().imageFlowView, qtKey, text);
    services.clock.runDue();
}

void VLBrowserFixture::showList()
{
    press(Qt::Key_Return);
    // press() runs only what is already due, so the clock has to move on for the slide to end.
    services.clock.advance(1.0);
}

void VLBrowserFixture::selectPlaylist(const QString& name)
{
    VLMainController& c = controller();
    const QList<QAction*> items = c.popup->menu()->actions();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->text() == name) {
            c.popup->selectItemAtIndex(i);
            c.popUpMenuItemSelected(i);
            return;
        }
    // This marks the test as failed but does not stop it, so the steps after it still run with the
    // old playlist.
    ADD_FAILURE() << "no playlist " << name.toStdString();
}

void VLBrowserFixture::selectRow(int row)
{
    controller().tableView->selectRow(row);
}

QString VLBrowserFixture::playingID()
{
    // An exception from the player is read as nothing playing.
    try {
        return iTunes->currentTrack()->persistentID();
    } catch (const std::exception&) {
        return QString();
    }
}

QString VLBrowserFixture::playingPlaylist()
{
    try {
        return iTunes->currentPlaylist()->name();
    } catch (const std::exception&) {
        return QString();
    }
}

std::shared_ptr<VLPlayerPlaylist> VLBrowserFixture::queue()
{
    // Only the first source is searched, and there must be one, since front() needs a list that is
    // not empty.
    for (const auto& playlist : iTunes->sources().front()->playlists())
        if (playlist->name() == QLatin1String("Vellicor"))
            return playlist;
    return nullptr;
}

int VLBrowserFixture::shownAlbum(const QString& title)
{
    // The index counts within the filtered list, so it can change with the search; of two equal
    // titles the first is found.
    const VLImageFlowItemList& shown = controller().dataManager()->filteredFlowItems();
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i]->imageTitle() == title)
            return i;
    return -1;
}
