// The embedded player with sound: real GStreamer pipelines on short tone files, played into a
// fakesink synced to the clock, so positions advance in real time. Waits are on the main thread's
// hand-over with a deadline, never sleeps.
#include "VLTestPlatform.h"
#include "VLToneFiles.h"
#include "files/VLMusicFolder.h"
#include "log/VLLog.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerSource.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "player/embedded/audio/VLGstAudioOutput.h"
#include "player/embedded/audio/VLSoundChoice.h"
#include "plist/VLPlistReader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

using Format = VLToneFiles::Format;
// With sync=true the fakesink holds each buffer until its time on the pipeline clock, so a
// half-second file takes about half a second to play. Without it a file would run through as fast
// as it decodes, and the waits on positions and the lower time bound further down would mean
// nothing.
const QString kTestSink = QStringLiteral("fakesink sync=true");

// The tone files, made once for the whole suite.
struct Tones {
    // Declared before `made`: members are initialised in order of declaration, and the initialiser
    // of `made` already writes into this folder. The folder goes, with its files, when the static
    // object is destroyed at exit.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // The chain stops at the first file that fails and leaves `made` false. The titles of two.flac
    // and three.mp3 differ from their file names by the capital, so a track named "Two" has its
    // name from the tag.
    bool made = VLToneFiles::write(path("long.wav"), Format::Wav, 3.0, "title=Long") &&
                VLToneFiles::write(path("One.ogg"), Format::Ogg, 0.5, "title=One") &&
                VLToneFiles::write(path("two.flac"), Format::Flac, 0.5, "title=Two") &&
                VLToneFiles::write(path("three.mp3"), Format::Mp3, 0.5, "title=Three");
};

// The local static is built at the first call, so gst-launch-1.0 runs only once a test asks for
// the files, and later calls get the same folder. Tests that add files of their own to it share it
// too, so each uses a file name no other test takes.
const Tones& tones()
{
    static const Tones made;
    return made;
}

// Each test gets a fresh platform and player. What the player tells the outside is collected in
// `infos`, `logLines` and `notices`, in order of arrival, and the tests compare those lists with
// what they played.
class SoundTest : public ::testing::Test
{
protected:
    SoundTest()
    {
        // `this` is the observer's key, and the destructor removes the observer by the same key.
        // Each notification's user info is kept whole, since tests look up different keys in it.
        test.distributedCenter.addObserver(
            this, QStringLiteral("com.apple.iTunes.playerInfo"),
            [this](const VLNotification& n) { infos.push_back(n.userInfo); });
        VLSetLogType(3);
        VLSetLogSink([this](const QString& line) { logLines.append(line); });
        // The output and the notice handler are in place before launch(), so nothing the player
        // does from its launch on goes to another output or passes unrecorded.
        player->setAudioOutput(std::make_unique<VLGstAudioOutput>(test.mainThread, kTestSink));
        player->setNoticeHandler(
            [this](const QString& title, const QString&) { notices.append(title); });
        player->launch();
    }

    ~SoundTest() override
    {
        // The player goes first, while the log sink and the observer still have a fixture to write
        // to. The sink captures `this` and is set for the whole process, so it must be cleared
        // before the fixture's lists are destroyed.
        player.reset();
        VLSetLogSink({});
        VLSetLogType(0);
        test.distributedCenter.removeObserver(this);
    }

    // The check sits in SetUp and not in the constructor because a fatal assertion returns from
    // its function, which a constructor does not allow. When it fails, the test body is not run.
    void SetUp() override { ASSERT_TRUE(tones().made) << "gst-launch-1.0 could not make tones"; }

    // A new playlist of `files` (tone file names, or paths), its repeat set.
    std::shared_ptr<VLPlayerPlaylist> listOf(const QStringList& files,
                                             VLSongRepeat repeat = VLSongRepeat::Off)
    {
        auto source = player->sources().at(0);
        auto list = player->makePlaylist(QStringLiteral("Tones"), *source);
        QList<QUrl> urls;
        // A name without a slash is looked up among the tones: "One.ogg" becomes that file in the
        // tones' folder. Anything with a slash, such as the full path of a corrupt file, is taken
        // as it is.
        for (const QString& file : files)
            urls.append(QUrl::fromLocalFile(file.contains(u'/') ? file : tones().path(file)));
        player->add(urls, *list);
        list->setSongRepeat(repeat);
        return list;
    }

    // Runs the main thread's hand-over until `done` holds or `seconds` of real time passed.
    template<typename Predicate> bool waitFor(Predicate done, double seconds = 5)
    {
        // The deadline is on the steady clock, so a change of the system time neither shortens nor
        // stretches the wait. `done` is asked before the deadline in each round, so a condition
        // that came true in the last drain still counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            // The output hands its events to this main thread, so they reach the player only when
            // the queue is drained here. A loop that merely slept would never see the state
            // change.
            test.mainThread.waitAndDrain(0.02);
        }
        return true;
    }

    // The condition never holds, so this uses up the whole time and the false it gets back is the
    // normal result. Unlike a sleep it keeps the player's events flowing meanwhile.
    void runFor(double seconds)
    {
        waitFor([] { return false; }, seconds);
    }

    QString currentName() { return player->currentTrack()->name(); }
    // The state is asked first: currentName() goes straight through currentTrack(), and the &&
    // keeps it from being called while nothing plays.
    bool isPlaying(const QString& name)
    {
        return player->playerState() == VLPlayerState::Playing && currentName() == name;
    }
    bool stopped() { return player->playerState() == VLPlayerState::Stopped; }

    // Declared before `player`, whose initialiser takes the platform and the data folder from it.
    // Members are destroyed in reverse order, so the platform also outlives the player.
    VLTestPlatform test;
    std::shared_ptr<VLEmbeddedPlayer> player = std::make_shared<VLEmbeddedPlayer>(
        test.platform(), test.home.dataHome() + QStringLiteral("/Vellicor/Library.xml"));
    std::vector<QVariantMap> infos;
    QStringList logLines;
    QStringList notices;
};

TEST_F(SoundTest, PlayPauseAndSeekFollowTheSound)
{
    auto list = listOf({"long.wav"});
    list->playOnce(false);
    // Reaching 0.3 s shows that the pipeline really runs before the pause is tried.
    ASSERT_TRUE(waitFor([&] { return player->playerPosition() >= 0.3; }));

    player->pause();
    const double held = player->playerPosition();
    runFor(0.3);
    EXPECT_NEAR(player->playerPosition(), held, 0.05) << "the position holds while paused";

    // The seek is made while paused. The first check comes before the main thread has drained
    // anything, so the answer has to be the target itself; the second, after 0.2 s, finds the
    // position still there once the pipeline had time to carry out the seek.
    player->setPlayerPosition(2.0);
    EXPECT_DOUBLE_EQ(player->playerPosition(), 2.0) << "a seek answers its target at once";
    runFor(0.2);
    EXPECT_NEAR(player->playerPosition(), 2.0, 0.05);

    list->trackAtIndex(0)->playOnce(false); // plays on from where it was held
    // From 2.0 s the three-second file has one second left, so at 2.3 s it must still be playing,
    // and only a track that went on from the held position gets there.
    ASSERT_TRUE(waitFor([&] { return player->playerPosition() >= 2.3; }));
    EXPECT_EQ(player->playerState(), VLPlayerState::Playing);
    // The file is 30 buffers of 4410 samples at 44.1 kHz, which is exactly 3 seconds, so the
    // duration can be compared without a tolerance.
    EXPECT_DOUBLE_EQ(player->currentTrack()->duration(), 3.0);
}

TEST_F(SoundTest, TracksFollowEachOtherAndTheListStopsAtItsEnd)
{
    auto list = listOf({"One.ogg", "two.flac", "three.mp3"});
    list->playOnce(false);
    // The three files have three different formats, so each change also has to move from one
    // decoder to another.
    ASSERT_TRUE(waitFor([&] { return isPlaying("Two"); }));
    ASSERT_TRUE(waitFor([&] { return isPlaying("Three"); }));
    ASSERT_TRUE(waitFor([&] { return stopped(); }));
    // A notification without a "Name" falls back to its "Player State", so the one posted at the
    // end of the list shows up as "Stopped". The comparison is exact: a track announced twice or
    // out of order fails it.
    QStringList heard;
    for (const auto& info : infos)
        heard.append(info.value("Name", info.value("Player State")).toString());
    EXPECT_EQ(heard, QStringList({"One", "Two", "Three", "Stopped"}));
    EXPECT_TRUE(logLines.filter("Skipping").isEmpty());

    player->saveLibrary(); // each played to its end once, whether the next followed or not
    const VLPlistValue root = VLPlistReader::readFile(player->libraryPath().toStdString());
    // The counts are read from the saved file, not from the player. A record without "Play Count"
    // counts as 0, so a track that was not counted fails the check with its name instead of ending
    // in a null pointer.
    for (const auto& [id, record] : root.find("Tracks")->asDict())
        EXPECT_EQ(record.find("Play Count") ? record.find("Play Count")->asInteger() : 0, 1)
            << record.find("Name")->asString();
}

TEST_F(SoundTest, RepeatAllWrapsAroundAndRepeatOneStaysOnTheTrack)
{
    auto list = listOf({"One.ogg", "two.flac"}, VLSongRepeat::All);
    // Starting at the second of two tracks makes the very next change the wrap to the first.
    list->trackAtIndex(1)->playOnce(false);
    ASSERT_TRUE(waitFor([&] { return isPlaying("One"); })) << "repeat all goes back to the first";

    list->setSongRepeat(VLSongRepeat::One);
    // Only notifications from here on count towards the two awaited ones, whatever was posted on
    // the way to this point.
    const size_t before = infos.size();
    ASSERT_TRUE(waitFor([&] { return infos.size() >= before + 2; }));
    EXPECT_TRUE(isPlaying("One"));
    EXPECT_EQ(infos.back().value("Name").toString(), "One");
}

TEST_F(SoundTest, UnplayableTracksAreSkippedWithALogLineAndANotice)
{
    // The copy carries the tag of two.flac, so the player knows this track as "Two", and that is
    // the name the warning and the notice below give. The file must exist while the list is made
    // and is removed only afterwards.
    const QString gone = tones().path("gone.flac");
    ASSERT_TRUE(QFile::copy(tones().path("two.flac"), gone));
    const QString corrupt = tones().path("corrupt.mp3");
    {
        QFile file(corrupt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // An MP3 frame starts with eleven set bits in a row, which a run of 0x5a bytes never
        // contains, so the decoder finds no frame in the whole 64 KiB. The block around the file
        // closes it, and so flushes it, before the player opens it.
        file.write(QByteArray(64 * 1024, '\x5a'));
    }
    // The first fails as it starts; the third as it should follow the second without a gap.
    auto list = listOf({corrupt, "One.ogg", gone, "three.mp3"});
    ASSERT_TRUE(QFile::remove(gone));

    list->playOnce(false);
    ASSERT_TRUE(waitFor([&] { return isPlaying("One"); }));
    const auto oneStarted = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitFor([&] { return isPlaying("Three"); }));
    // "One" lasts 500 ms, and its start is noticed up to a drain later than it happened, so 400 ms
    // leaves room for that delay. Had the missing file ended "One" as soon as it was prepared,
    // "Three" would have come sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - oneStarted, std::chrono::milliseconds(400))
        << "the gone file does not cut the one before it short";
    EXPECT_EQ(logLines.filter(QRegularExpression("^Warning: Skipping \"corrupt\"")).size(), 1)
        << logLines.join('\n').toStdString();
    EXPECT_EQ(
        logLines.filter(QRegularExpression("^Warning: The file of \"Two\" could not be found"))
            .size(),
        1)
        << logLines.join('\n').toStdString();
    // One notice for each skipped track, in list order: the corrupt file goes by its file name,
    // having no readable tag, the missing one by its title.
    EXPECT_EQ(notices, QStringList({"Skipped \"corrupt\"", "Skipped \"Two\""}));
}

TEST_F(SoundTest, AListOfNothingPlayableStopsInsteadOfLooping)
{
    const QString corrupt = tones().path("bad.ogg");
    {
        QFile file(corrupt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text begins with the four bytes that open an Ogg page, but no valid page follows.
        // With repeat all, the track after the failed one is that same track again, so the player
        // itself has to notice that nothing can play.
        file.write("OggS but not really");
    }
    auto list = listOf({corrupt}, VLSongRepeat::All);
    list->playOnce(false);
    ASSERT_TRUE(waitFor([&] { return stopped(); }));
    // A single notice shows that the one track was not tried and reported again and again before
    // the stop.
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(SoundTest, VolumeAndMuteLeaveThePlaybackGoing)
{
    auto list = listOf({"One.ogg", "two.flac"});
    // Volume and mute are set before the first play and read back after the change to "Two", so
    // they have to survive both the start of the sound and the move to the next track.
    player->setSoundVolume(0);
    player->setMute(true);
    list->playOnce(false);
    ASSERT_TRUE(waitFor([&] { return isPlaying("Two"); }));
    EXPECT_EQ(player->soundVolume(), 0);
    EXPECT_TRUE(player->mute());
}

// A one-shot radio station on 127.0.0.1: answers the first request with `body` as an Ogg stream
// of unknown length, then closes.
class RadioStation
{
public:
    explicit RadioStation(QByteArray body) : mBody(std::move(body))
    {
        // The close-on-exec flag keeps the socket out of child processes, such as the
        // gst-launch-1.0 that makes the tones.
        mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        // The port stays 0 from the initialiser, so the system picks a free one, and getsockname()
        // below reads back which. Tests running side by side therefore cannot collide on a fixed
        // port.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(mSocket, 1);
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        // The thread starts last, when the socket listens and the port is known. A client that
        // connects before the thread reaches accept() waits in the listen queue.
        mThread = std::thread([this] { serve(); });
    }

    // If no client ever came, the thread still sits in accept(); on Linux the shutdown makes that
    // call return with an error, and without it the join would hang. The socket is closed only
    // after the join, so its number cannot be reused while the thread holds it.
    ~RadioStation()
    {
        ::shutdown(mSocket, SHUT_RDWR);
        mThread.join();
        ::close(mSocket);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/radio.ogg").arg(mPort)); }

private:
    void serve()
    {
        const int client = ::accept(mSocket, nullptr, nullptr);
        if (client < 0)
            return;
        char request[4096];
        [[maybe_unused]] const ssize_t read = ::recv(client, request, sizeof request, 0);
        // The reply gives no Content-Length, so the client learns the end of the body only from
        // the closing of the connection. The request is read but not looked at: any path gets the
        // same answer.
        const QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: application/ogg\r\n"
                                 "Connection: close\r\n\r\n" +
                                 mBody;
        // With MSG_NOSIGNAL a client that has already hung up causes an error result instead of a
        // SIGPIPE, which would end the whole test program.
        [[maybe_unused]] const ssize_t sent =
            ::send(client, reply.constData(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
    }

    QByteArray mBody;
    int mSocket = -1;
    int mPort = 0;
    std::thread mThread;
};

TEST_F(SoundTest, AStreamShowsTheTitleItsStationAnnounces)
{
    QFile file(tones().path("radio.ogg"));
    ASSERT_TRUE(VLToneFiles::write(file.fileName(), Format::Ogg, 0.5, R"("title=\"Radio Song\"")"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    RadioStation station(file.readAll());
    auto source = player->sources().at(0);
    auto list = player->makePlaylist(QStringLiteral("Radio"), *source);
    player->add({station.url()}, *list);
    list->playOnce(false);
    ASSERT_TRUE(waitFor([&] { return player->currentStreamTitle() == "Radio Song"; }))
        << player->currentStreamTitle().toStdString();
    EXPECT_EQ(infos.back().value("Stream Title").toString(), "Radio Song");
    // The announced title comes under its own key, while the track's name stays the host of its
    // address.
    EXPECT_EQ(infos.back().value("Name").toString(), "127.0.0.1");
    ASSERT_TRUE(waitFor([&] { return stopped(); })) << "the station closed: the list ends";
    EXPECT_TRUE(logLines.filter("Skipping").isEmpty());
}

// The output alone: the next source takes over without an end of stream in between.
class GaplessListener : public VLAudioListener
{
public:
    QStringList events;
    void audioDidFinish() override { events.append("finish"); }
    void audioDidAdvance() override { events.append("advance"); }
    void audioDidFail(const QString& reason) override { events.append("fail " + reason); }
    void audioTitleChanged(const QString& title) override
    {
        // A title equal to the last event is dropped, so a stream that reports its title several
        // times leaves one entry. After an "advance" the same title would be recorded again.
        if (events.isEmpty() || events.back() != "title " + title)
            events.append("title " + title);
    }
};

TEST(GstAudioOutput, TheNextSourceFollowsWithoutAGap)
{
    ASSERT_TRUE(tones().made);
    // The main thread and the listener are declared before the output, which uses both, so they
    // are destroyed after it.
    VLManualMainThread mainThread;
    GaplessListener listener;
    VLGstAudioOutput output(mainThread, kTestSink);
    output.setListener(&listener);
    output.play(QUrl::fromLocalFile(tones().path("One.ogg")), false);
    // Set right after play(), with the first file's whole half second still ahead, so the next
    // source is known well before it is needed.
    output.setNext(QUrl::fromLocalFile(tones().path("two.flac")));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!listener.events.contains("finish") && std::chrono::steady_clock::now() < end)
        mainThread.waitAndDrain(0.02);
    // The titles are filtered out because the check is about the order of the other events alone:
    // one advance, then one finish. A "finish" between the two files would end the loop early and
    // fail here.
    EXPECT_EQ(listener.events.filter(QRegularExpression("^(advance|finish|fail)")),
              QStringList({"advance", "finish"}))
        << listener.events.join(", ").toStdString();
    EXPECT_TRUE(listener.events.contains("title One") && listener.events.contains("title Two"));
    // The position counts within the current source: at the end it is near the 0.5 s of two.flac,
    // not the 1.0 s both files last together.
    EXPECT_NEAR(output.position().value_or(0), 0.5, 0.15);
}

TEST_F(SoundTest, TheChosenSoundOpensAtTheFirstPlayAndAMissingSinkIsToldOnce)
{
    QStringList told;
    // This handler replaces the fixture's, because the text of the notice is checked here along
    // with its title.
    player->setNoticeHandler(
        [&told](const QString& title, const QString& text) { told.append(title + ": " + text); });

    // The last argument alone turns the sound off here; in the next step it is false and the
    // "SilentPlayback" setting does the same.
    VLChooseSound(*player, test.mainThread, test.defaults, true);
    EXPECT_FALSE(player->playsSound());
    test.defaults.setBool("SilentPlayback", true);
    VLChooseSound(*player, test.mainThread, test.defaults, false);
    EXPECT_FALSE(player->playsSound()) << "the setting chooses the silent mode";

    // A sink that cannot be made: found at the first play, told once; the clock plays on.
    test.defaults.setBool("SilentPlayback", false);
    test.defaults.setObject("AudioSink", "nosuchsink");
    VLChooseSound(*player, test.mainThread, test.defaults, false);
    EXPECT_TRUE(player->playsSound()) << "not opened before the first play";
    auto list = listOf({"One.ogg", "two.flac"});
    list->playOnce(false);
    // There is no wait before these checks: playOnce() itself finds that the sink cannot be made
    // and falls back, so the track is already playing without sound when it returns.
    EXPECT_TRUE(isPlaying("One"));
    EXPECT_FALSE(player->playsSound());
    // A second start with the same missing sink, which must not add another notice.
    player->nextTrack();
    EXPECT_TRUE(isPlaying("Two"));
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told[0].startsWith("Vellicor: No sound: ")) << told[0].toStdString();

    // A sink that works, opened at the next first play: the sound, not the clock, moves on to
    // the next track.
    player->stop();
    test.defaults.setObject("AudioSink", kTestSink);
    VLChooseSound(*player, test.mainThread, test.defaults, false);
    list->playOnce(false);
    // Nobody calls nextTrack() this time, so "Two" is reached only when "One" has played out.
    EXPECT_TRUE(waitFor([&] { return isPlaying("Two"); })) << currentName().toStdString();
    EXPECT_TRUE(player->playsSound());
    EXPECT_EQ(told.size(), 1);
}

TEST_F(SoundTest, ALibraryFromAMacPlaysItsFilesFromTheirFolderHere)
{
    const QString here = test.home.path() + QStringLiteral("/Music/iTunes Music");
    ASSERT_TRUE(QDir().mkpath(here + QStringLiteral("/Tones")));
    ASSERT_TRUE(QFile::copy(tones().path("One.ogg"), here + QStringLiteral("/Tones/One.ogg")));
    // The folder as the library file writes it: a URL with the space as %20 and a slash at the
    // end. The track's Location is this text followed by Tones/One.ogg, so swapping the folder for
    // `here` gives the copy made above.
    const QString macFolder =
        QStringLiteral("file://localhost/Users/ana/Music/iTunes/iTunes%20Music/");
    const QString library = test.home.path() + QStringLiteral("/Mac Library.xml");
    {
        QFile file(library);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A single arg() call fills both places of %1, the folder and the start of the Location.
        // It does not scan what it has put in, so the %20 of the folder is not taken for another
        // placeholder.
        file.write(
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                "<key>Music Folder</key><string>%1</string><key>Tracks</key><dict>"
                "<key>1</key><dict><key>Track ID</key><integer>1</integer>"
                "<key>Name</key><string>One</string><key>Total Time</key><integer>500</integer>"
                "<key>Location</key><string>%1Tones/One.ogg</string></dict></dict>"
                "<key>Playlists</key><array><dict><key>Name</key><string>Music</string>"
                "<key>Playlist ID</key><integer>2</integer><key>Distinguished Kind</key>"
                "<integer>4</integer><key>Playlist Items</key><array><dict>"
                "<key>Track ID</key><integer>1</integer></dict></array></dict></array>"
                "</dict></plist>")
                .arg(macFolder)
                .toUtf8());
    }
    // The pairing of the Mac's folder with the local one is stored before the library is opened,
    // so it is known by the time the track's file is looked up.
    VLMusicFolder::remember(test.defaults, test.center, macFolder, here);
    player->openLibrary(library);

    auto playlists = player->sources().at(0)->playlists();
    // Looked up by name, since nothing here fixes the place of "Music" among the source's
    // playlists. `playlists` is a local copy, so both iterators belong to the same container.
    auto music = std::find_if(playlists.begin(), playlists.end(),
                              [](const auto& list) { return list->name() == "Music"; });
    ASSERT_NE(music, playlists.end());
    (*music)->playOnce(false);
    EXPECT_TRUE(waitFor([&] { return isPlaying("One"); }));
    EXPECT_TRUE(waitFor([&] { return stopped(); })); // played to its end
    EXPECT_TRUE(logLines.filter(QStringLiteral("could not be found")).isEmpty())
        << logLines.join('\n').toStdString();
    EXPECT_TRUE(logLines.filter(QStringLiteral("Skipping")).isEmpty())
        << logLines.join('\n').toStdString();
}

} // namespace
