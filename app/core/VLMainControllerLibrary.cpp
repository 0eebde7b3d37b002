// Opening a library file: the "Open Library..." menu item and the library model's open panel.
#include "VLMainController.h"
#include "alerts/VLAlert.h"
#include "alerts/VLAlerts.h"
#include "defaults/VLUserDefaults.h"
#include "files/VLMusicFolder.h"
#include "library/VLDataManager.h"
#include "log/VLLog.h"
#include "player/VLPlayer.h"
#include "text/VLLocalized.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{

// A music folder as its machine shows it: "/Users/ana/Music/iTunes/iTunes Music/" or
// "C:/Users/Ana/Music/iTunes/iTunes Media/".
QString displayedFolder(const QString& musicFolder)
{
    QString path = VLMusicFolder::pathOfFileURL(musicFolder);
    // A drive path in a file URL starts with a slash, so "/C:/Users" becomes "C:/Users";
    // "/Users/ana" has no colon at index 2 and stays. A location that yields no path is shown as
    // it was given.
    if (path.size() > 2 && path[0] == u'/' && path[2] == u':')
        path.remove(0, 1);
    return path.isEmpty() ? musicFolder : path;
}

} // namespace

// Hands a library to the player and reports whether it took it. openLibrary returns an error text
// that is empty on success; here the text is dropped, without the alert that openLibraryFile
// shows.
bool VLMainController::adoptLibrary(const QString& path)
{
    // The library model reads the chosen file itself when the player cannot take it.
    return mPlayer && mPlayer->openLibrary(path).isEmpty();
}

void VLMainController::openLibrary()
{
    VLOpenPanelRequest request;
    request.title = VLLocalized("Open Library");
    request.directory = QDir::homePath();
    request.fileTypes = {QStringLiteral("xml")};
    request.fileTypesName = VLLocalized("Library files");
    // A cancelled panel returns no value, and the current library stays.
    if (const std::optional<QString> chosen = mPlatform.alerts.runOpenPanel(request))
        openLibraryFile(*chosen);
}

// Opens the file in the player first, and only on success stores its path and reloads the model. A
// file the player refuses therefore leaves the stored path and the loaded library as they were.
bool VLMainController::openLibraryFile(const QString& path)
{
    if (!mPlayer || !mDataManager)
        return false;
    const QString error = mPlayer->openLibrary(path);
    if (!error.isEmpty()) {
        VLAlert(mPlatform.alerts, error);
        return false;
    }
    // Failing to store the path is only logged, because the player already has the library open.
    try {
        mPlatform.defaults.setObject(QStringLiteral("iTunesLibraryPath"), path);
    } catch (const std::exception& e) {
        VLSystemLog(VLFormat("Could not store the library path: %@", e.what()));
    }
    // Set before the reload, so that libraryDidLoad finds it even if loading ends within the call.
    mOfferMusicFolderAfterLoad = true;
    mDataManager->reloadLibrary();
    return true;
}

void VLMainController::libraryDidLoad()
{
    // The flag is cleared before the offer, which can itself reload the library; that second load
    // then asks nothing.
    if (std::exchange(mOfferMusicFolderAfterLoad, false))
        offerMusicFolder();
}

// Takes the library's first file as a sample for all of them: if it is not where it should be on
// this machine, the user is asked for the folder that holds the music, and the library is reloaded
// with the answer.
void VLMainController::offerMusicFolder()
{
    if (!mDataManager)
        return;
    const VLMusicFolder& folder = mDataManager->musicFolder();
    const QString first = mDataManager->firstFileLocation();
    const QString here = folder.localPath(first);
    // There is nothing to ask when the sample has no local path, its file is present, the library
    // names no music folder, or this folder was already offered.
    if (here.isEmpty() || QFileInfo(here).isFile() || folder.musicFolder().isEmpty() ||
        mMusicFoldersOffered.contains(folder.musicFolder()))
        return;
    const QString relative = VLMusicFolder::relativePath(first, folder.musicFolder());
    if (relative.isEmpty())
        return; // the file lies outside the music folder: there is nothing to map
    // Noted before the alert runs, so "Not Now" counts as an answer and later loads do not repeat
    // the question.
    mMusicFoldersOffered.insert(folder.musicFolder());

    const QString musicHome = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // Looks from the user's music location for a folder that holds the sample under the same
    // relative path. The outcome decides the alert's text and its buttons.
    const QString found = VLMusicFolder::findFolderHolding(musicHome, relative);
    VLAlertRequest request;
    request.style = VLAlertRequest::Style::Informational;
    request.title = VLLocalized("Where is the music of this library?");
    const QString from = displayedFolder(folder.musicFolder());
    if (!found.isEmpty()) {
        request.text =
            VLFormat(VLLocalized("This library keeps its music in \u201c%@\u201d on the machine "
                                 "it comes from. The folder \u201c%@\u201d holds the same "
                                 "files. Use it for this library?"),
                     from, found);
        request.buttons = {VLLocalized("Use This Folder"), VLLocalized("Choose..."),
                           VLLocalized("Not Now")};
    } else {
        request.text = VLFormat(
            VLLocalized("This library keeps its music in \u201c%@\u201d on the machine it comes "
                        "from, and its files are not there on this one. Choose the folder that "
                        "holds the contents of that folder to see the covers and play the "
                        "tracks. Until then the albums can be browsed, and tracks whose files "
                        "are missing are skipped."),
            from);
        request.buttons = {VLLocalized("Choose..."), VLLocalized("Not Now")};
    }
    const int button = mPlatform.alerts.runAlert(request).button;
    // Button numbers depend on the alert shown. With a folder found, 0 uses it, 1 chooses and 2
    // declines; without one, 0 chooses and 1 declines. Declining, like cancelling the panel,
    // leaves chosen empty and changes nothing.
    const int chooseButton = found.isEmpty() ? 0 : 1;
    QString chosen = !found.isEmpty() && button == 0 ? found : QString();
    if (button == chooseButton) {
        VLOpenPanelRequest panel;
        panel.title = VLLocalized("Choose the folder that holds the music of this library");
        panel.directory = musicHome.isEmpty() ? QDir::homePath() : musicHome;
        panel.chooseFolders = true;
        chosen = mPlatform.alerts.runOpenPanel(panel).value_or(QString());
    }
    if (chosen.isEmpty())
        return;
    // The choice is stored under the library's own folder name before the reload. If storing
    // fails, that is logged and the reload still follows.
    try {
        VLMusicFolder::remember(mPlatform.defaults, mPlatform.center, folder.musicFolder(), chosen);
    } catch (const std::exception& e) {
        VLSystemLog(VLFormat("Could not store the music folder: %@", e.what()));
    }
    mDataManager->reloadLibrary();
}
