/*
 * Loads a library through VLDataManager's own static steps, without a manager, and prints counts
 * and the load time.
 */
#include "VLCheckLibrary.h"

#include "VLDataManager.h"
#include "text/VLFormat.h"

#include <QElapsedTimer>
#include <QFileInfo>

int VLCheckLibrary(const QString& path, QTextStream& out)
{
    QElapsedTimer timer;
    timer.start();
    VLLibraryError error;
    // A relative path is resolved against the working directory first, as the URL needs an
    // absolute one.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    std::optional<VLLibraryContents> contents =
        VLDataManager::dictionaryFromPropertyListURL(url, error);
    if (!contents) {
        out << VLFormat("Could not get any data out of XML file. Error: %@", error.description)
            << '\n';
        out.flush();
        return 1;
    }
    const QList<VLPlaylistRecord> playlists = VLDataManager::selectPlaylists(contents->playlists);
    const VLImageFlowItemList albums = VLDataManager::buildIndex(contents->tracks->records());
    // Covers reading, playlist selection and the album index, but not the counting below:
    // 1,234,567,890 ns prints as 1.235 s.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    qsizetype streams = 0;
    qsizetype withoutLocation = 0;
    // The two counts are independent, so a track may add to both.
    for (const VLTrackRef& track : contents->tracks->records()) {
        if (track->isStream())
            ++streams;
        if (!track->has(VLTrackRecord::Key::Location))
            ++withoutLocation;
    }
    out << "Library: " << url.toLocalFile() << '\n'
        << "Tracks: " << contents->tracks->size() << '\n'
        << "Playlists offered: " << playlists.size() << " (of " << contents->playlists.size()
        << " in the file)\n"
        << "Albums: " << albums.size() << '\n'
        << "Streams: " << streams << '\n'
        << "Tracks without a location: " << withoutLocation << '\n'
        << "Load time: " << QString::number(seconds, 'f', 3) << " s\n";
    // The text is flushed before returning, so the summary is out whatever the caller does with
    // the stream.
    out.flush();
    return 0;
}
