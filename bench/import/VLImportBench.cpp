// vl_bench_import TEMPLATES FOLDER COUNT: fills FOLDER (once) with COUNT small tagged files copied
// from the four tone files in TEMPLATES (one.mp3, one.flac, one.ogg, one.m4a), 100 to a folder,
// each tagged with its own title, artist, album and numbers by TagLib; then reads FOLDER into an
// empty library of the embedded player twice, as the program does, and prints the wall time,
// files a second and the peak memory of each run.
#include "alerts/VLScriptedAlerts.h"
#include "defaults/VLUserDefaults.h"
#include "notifications/VLNotificationCenter.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "player/embedded/import/VLLibraryImport.h"
#include "thread/VLManualMainThread.h"
#include "time/VLManualClock.h"
#include "workspace/VLRecordingWorkspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

namespace
{

const char* const kTypes[] = {"mp3", "flac", "ogg", "m4a"};

// Fills the folder so that a later call with the same count returns at once. The file's index
// decides everything about it: for i = 1234 the type is kTypes[2], "ogg", the path is "Artist
// 1/Album 12/35 Track 1234.ogg", and the tags give title "1234 Tone" and track number "35/100".
// Returns false at the first file that can't be copied, opened or saved.
bool generate(const QString& templates, const QString& folder, int count)
{
    // The marker carries the count, so asking for another count generates again from index 0.
    const QString done = folder + QStringLiteral("/.complete-%1").arg(count);
    if (QFile::exists(done))
        return true;
    for (int i = 0; i < count; ++i) {
        const QString type = QString::fromLatin1(kTypes[i % 4]);
        const QString dir =
            folder + QStringLiteral("/Artist %1/Album %2").arg(i / 1000).arg(i / 100);
        QDir().mkpath(dir);
        const QString path =
            dir +
            QStringLiteral("/%1 Track %2.%3").arg(i % 100 + 1, 2, 10, QChar('0')).arg(i).arg(type);
        // QFile::copy refuses to overwrite, so a file left by an unfinished or differently sized
        // run has to go first.
        QFile::remove(path);
        if (!QFile::copy(templates + QStringLiteral("/one.") + type, path))
            return false;
        TagLib::FileRef file(QFile::encodeName(path).constData());
        if (file.isNull())
            return false;
        // TagLib's property map takes the same keys for all four formats and turns them into each
        // one's own tags, so no code per type is needed.
        TagLib::PropertyMap tags;
        tags.insert("TITLE", TagLib::StringList(TagLib::String(std::to_string(i) + " Tone",
                                                               TagLib::String::UTF8)));
        tags.insert("ARTIST",
                    TagLib::StringList(TagLib::String("Artist " + std::to_string(i / 1000))));
        tags.insert("ALBUM",
                    TagLib::StringList(TagLib::String("Album " + std::to_string(i / 100))));
        tags.insert("TRACKNUMBER",
                    TagLib::StringList(TagLib::String(std::to_string(i % 100 + 1) + "/100")));
        tags.insert("DATE", TagLib::StringList(TagLib::String("2008")));
        tags.insert("GENRE", TagLib::StringList(TagLib::String("Tones")));
        file.file()->setProperties(tags);
        if (!file.save())
            return false;
    }
    // Created only after the last file is saved: a run that stops halfway leaves no marker, and
    // the next one starts over. Only its existence counts, so it stays empty.
    QFile(done).open(QIODevice::WriteOnly);
    return true;
}

// Linux gives ru_maxrss in KiB, hence the division. It is the high-water mark of the whole
// process, generation included, so the figure for the second import is never below that of the
// first.
double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: vl_bench_import TEMPLATES FOLDER COUNT\n");
        return 2;
    }
    const QString templates = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    const auto made = std::chrono::steady_clock::now();
    if (!generate(templates, folder, count)) {
        std::fprintf(stderr, "could not generate the files\n");
        return 1;
    }
    std::printf("folder of %d files ready in %.1f s\n", count,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - made).count());

    // Declared before the player and the importer, and so destroyed after them: the temporary
    // folder is removed once both are gone. The defaults and the library file live in it too.
    QTemporaryDir home;
    // Set before any of the objects below exist, so that what they look up under the configuration
    // folder is found in the temporary one.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    VLManualClock clock;
    // No Qt event loop is started here; the turns of this main thread are taken by hand in the
    // wait loop below.
    VLManualMainThread mainThread;
    VLNotificationCenter center, distributed;
    VLUserDefaults defaults(home.path() + "/defaults.plist");
    VLRecordingWorkspace workspace;
    VLScriptedAlerts alerts;
    const VLPlatform platform{clock, mainThread, center, distributed, defaults, workspace, alerts};
    VLEmbeddedPlayer player(platform, home.path() + "/Library.xml");
    player.launch();
    VLLibraryImport import(player, mainThread);

    // Both passes use the same player and importer with no reset between them, so the second runs
    // against whatever library the first left.
    for (const char* run : {"first import", "second import"}) {
        bool finished = false;
        VLImportSummary result;
        const auto start = std::chrono::steady_clock::now();
        import.start({folder}, {}, [&](const VLImportSummary& summary) {
            result = summary;
        finished = true;
    });
    // The callback writes to finished and result by reference. Staying here until it has run keeps
    // both alive for it, and draining gives the main thread its turns meanwhile.
    while (!finished)
        mainThread.waitAndDrain(1.0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-14s %6d found %6d added %4d unreadable  %7.2f s  %8.0f files/s  peak %.1f MiB\n",
                run, result.found, result.added, int(result.unreadable.size()), seconds,
                result.found / seconds, peakMiB());
}
std::printf("library file: %.1f MB\n", QFileInfo(player.libraryPath()).size() / 1e6);
return 0;
}
