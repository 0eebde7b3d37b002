/*
 * Runs one library import at a time and shows it in a window of its own. The folder dialog and the
 * start-up paths both go through importPaths, which starts mImport with callbacks aimed at a new
 * window and keeps that window only if the start succeeded. At the end the summary reaches the
 * window before the caller's continuation runs.
 */
#include "VLLibraryImportController.h"

#include "VLImportProgressWindow.h"
#include "alerts/VLAlerts.h"
#include "player/embedded/import/VLUserMusicFolder.h"
#include "text/VLLocalized.h"

#include <QLocale>

namespace
{

// Builds up to three sentences, leaving out those whose count is 0. With found 3, added 2 and
// known 1 the English text is "Added 2 of 3 files. 1 was in the library already."
QString summaryText(const VLImportSummary& summary)
{
    const QLocale english(QLocale::English);
    QString text = (summary.found == 1 ? VLLocalized("Added %1 of %2 file.")
                                       : VLLocalized("Added %1 of %2 files."))
                       .arg(english.toString(summary.added), english.toString(summary.found));
    if (summary.known > 0)
        text += u' ' + (summary.known == 1 ? VLLocalized("%1 was in the library already.")
                                           : VLLocalized("%1 were in the library already."))
                           .arg(english.toString(summary.known));
    if (!summary.unreadable.isEmpty())
        text += u' ' + VLLocalized("%1 could not be read.")
                           .arg(english.toString(int(summary.unreadable.size())));
    return text;
}

} // namespace

VLLibraryImportController::VLLibraryImportController(VLEmbeddedPlayer& player,
                                                     const VLPlatform& platform)
    : mPlatform(platform), mImport(player, platform.mainThread)
{
}

// Defined here because unique_ptr needs the complete VLImportProgressWindow to delete it.
VLLibraryImportController::~VLLibraryImportController() = default;

void VLLibraryImportController::addToLibrary()
{
    if (mImport.isRunning()) {
        // A running import has its window in mWindow, stored by importPaths. The user may have
        // closed it, so it is shown again.
        mWindow->show();
        mWindow->raise();
        return;
    }
    VLOpenPanelRequest request;
    request.title = VLLocalized("Add to Library");
    request.directory = VLUserMusicFolder::path();
    request.chooseFolders = true;
    if (const auto chosen = mPlatform.alerts.runOpenPanel(request))
        importPaths({*chosen});
}

bool VLLibraryImportController::importPaths(const QStringList& paths, std::function<void()> then)
{
    auto window = std::make_unique<VLImportProgressWindow>([this] { mImport.cancel(); });
    // The callbacks hold this plain pointer; it stays valid when ownership moves to mWindow, as
    // the window itself does not move.
    VLImportProgressWindow* shown = window.get();
    const bool started = mImport.start(
        paths, [shown](int done, int total) { shown->setProgress(done, total); },
        [shown, then = std::move(then)](const VLImportSummary& summary) {
            shown->showDone(summaryText(summary));
            if (then)
                then();
        });
    // The new window is destroyed unshown, and mWindow keeps the earlier one.
    if (!started)
        return false;
    // Destroys the window of the previous import, if there was one.
    mWindow = std::move(window);
    mWindow->show();
    return true;
}

void VLLibraryImportController::importAtStart(bool firstStart, const QStringList& addPaths,
                                              std::function<void()> then)
{
    QStringList paths = addPaths;
    const QString music = VLUserMusicFolder::path();
    // The music folder goes in front of the paths of --add.
    if (firstStart && VLUserMusicFolder::holdsMusic(music))
        paths.prepend(music);
    // `then` is passed as a copy, because it is still needed here when the import does not start.
    if (paths.isEmpty() || !importPaths(paths, then)) {
        if (then)
            then();
    }
}
