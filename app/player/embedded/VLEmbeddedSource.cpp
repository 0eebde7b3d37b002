/*
 * Presents the core's library as a source, turning its playlists into handles made on demand from
 * their ids. The methods take the lock before they demand a running player, so the check and the
 * read see the same state.
 */
#include "VLEmbeddedSource.h"

#include "VLEmbeddedCore.h"
#include "VLEmbeddedPlaylist.h"

VLEmbeddedSource::VLEmbeddedSource(std::shared_ptr<VLEmbeddedCore> core) : mCore(std::move(core)) {}

QString VLEmbeddedSource::name()
{
    VLEmbeddedCore::Lock lock(*mCore);
    mCore->requireRunning();
    return QStringLiteral("Library");
}

std::vector<std::shared_ptr<VLPlayerPlaylist>> VLEmbeddedSource::playlists()
{
    VLEmbeddedCore::Lock lock(*mCore);
    mCore->requireRunning();
    std::vector<std::shared_ptr<VLPlayerPlaylist>> result;
    for (const auto& list : mCore->library.playlists)
        result.push_back(std::make_shared<VLEmbeddedPlaylist>(mCore, list->id));
    return result;
}

std::vector<std::shared_ptr<VLPlayerPlaylist>> VLEmbeddedSource::userPlaylists()
{
    VLEmbeddedCore::Lock lock(*mCore);
    mCore->requireRunning();
    std::vector<std::shared_ptr<VLPlayerPlaylist>> result;
    const auto* main = mCore->library.mainPlaylist();
    if (main)
        result.push_back(std::make_shared<VLEmbeddedPlaylist>(mCore, main->id));
    // The main playlist already stands first, wherever the library lists it, so it is skipped
    // here. Other master playlists are left out.
    for (const auto& list : mCore->library.playlists)
        if (list.get() != main && !list->master)
            result.push_back(std::make_shared<VLEmbeddedPlaylist>(mCore, list->id));
    return result;
}
