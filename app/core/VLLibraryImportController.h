#pragma once

#include "VLPlatform.h"
#include "player/embedded/import/VLLibraryImport.h"

#include <QStringList>
#include <functional>
#include <memory>

class VLEmbeddedPlayer;
class VLImportProgressWindow;

// Adding music to the embedded player's library: "Add to Library..." (a folder chosen in the
// open panel), the paths of `vellicor --add` and, on the first start, the user's music folder.
// Shows the import in a progress window that can cancel it. Main thread only; the player and
// the platform outlive it.
class VLLibraryImportController
{
public:
    VLLibraryImportController(VLEmbeddedPlayer& player, const VLPlatform& platform);
    ~VLLibraryImportController();

    // The menu item's action: asks for a folder and reads it.
    void addToLibrary();
    // Reads `paths`; `then` runs on the main thread once they are in the library. False when an
    // import runs already or the player does not run.
    bool importPaths(const QStringList& paths, std::function<void()> then = {});
    // At start: the paths of --add, and the music folder when `firstStart` (no library file
    // existed) and it holds music. `then` runs after them, or at once when there is nothing.
    void importAtStart(bool firstStart, const QStringList& addPaths, std::function<void()> then);
    bool isImporting() const { return mImport.isRunning(); }
    VLImportProgressWindow* progressWindow() const { return mWindow.get(); }

private:
    VLPlatform mPlatform;
    VLLibraryImport mImport;
    std::unique_ptr<VLImportProgressWindow> mWindow;
};
