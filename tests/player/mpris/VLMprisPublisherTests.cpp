// The embedded player published on a private session bus, driven and watched by playerctl.
#include "../VLPlayerFixture.h"
#include "VLBusProcess.h"
#include "VLPrivateSessionBus.h"
#include "log/VLLog.h"
#include "player/mpris/publish/VLMprisPublisher.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

// Publishes the player of VLPlayerFixture on a private bus, where command line tools reach it as
// separate processes. Tests go both ways: a command from outside must change the player in this
// process, and a change made here must show in what the tools print. Time moves by test.clock, so
// positions can be given exactly.
class MprisPublisherTest : public VLPlayerFixture
{
public:
    MprisPublisherTest()
    {
        VLSetLogType(3); // as the player bridge sets it in the program
        player->launch();
        // Two hooks stay empty; the third stands in for opening a file, noting the path and
        // reporting success.
        publisher = std::make_unique<VLMprisPublisher>(
            player, test.platform(), QDir(test.home.path()).filePath(QStringLiteral("art")),
            VLMprisPublisher::Hooks{{}, {}, [this](const QString& path) {
                                        opened.append(path);
                                        return true;
                                    }});
        // Kept for the tests to assert, since ASSERT macros return from the function and cannot be
        // used in a constructor.
        published = publisher->publish(bus.connect(QStringLiteral("publisher")));
    }

    // Whether `follow` prints `line` (after the lines of the changes on the way there).
    static bool sees(VLBusProcess& follow, const QString& line)
    {
        // Lines that do not match are used up, so calls must come in the order of the changes. An
        // empty line means the output has ended or stayed away.
        for (QString seen = follow.readLine(); !seen.isEmpty(); seen = follow.readLine())
            if (seen == line)
                return true;
        ADD_FAILURE() << "playerctl --follow never printed " << line.toStdString();
        return false;
    }

    // playerctl on the private bus, aimed at the published player.
    QString playerctl(QStringList arguments, int* exitCode = nullptr)
    {
        // The option is put before the command, so that playerctl takes it as its own.
        arguments.prepend(QStringLiteral("--player=vellicor"));
        return VLBusProcess::run(bus.address(), QStringLiteral("playerctl"), arguments, exitCode);
    }

    // Declared before the publisher and so destroyed after it: the publisher goes while its bus is
    // still there.
    VLPrivateSessionBus bus;
    std::unique_ptr<VLMprisPublisher> publisher;
    bool published = false;
    QStringList opened;
};

TEST_F(MprisPublisherTest, PlayerctlDrivesTheEmbeddedPlayer)
{
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(published);
    EXPECT_EQ(playerctl({"status"}), "Stopped");

    playerctl({"play"});
    EXPECT_EQ(player->playerState(), VLPlayerState::Playing);
    EXPECT_EQ(playerctl({"status"}), "Playing");
    // Read after play, as there is no current track while the player is stopped; next and previous
    // are measured against it.
    const QString first = player->currentTrack()->name();
    EXPECT_EQ(playerctl({"metadata", "title"}), first);

    playerctl({"pause"});
    EXPECT_EQ(player->playerState(), VLPlayerState::Paused);
    playerctl({"play-pause"});
    EXPECT_EQ(player->playerState(), VLPlayerState::Playing);

    playerctl({"next"});
    EXPECT_NE(player->currentTrack()->name(), first);
    playerctl({"previous"});
    EXPECT_EQ(player->currentTrack()->name(), first);

    playerctl({"position", "30"});
    EXPECT_NEAR(player->playerPosition(), 30.0, 0.01);
    // The clock is moved by hand: 30 seconds plus 5 gives 35, and "10-" below steps back from
    // there to 25.
    test.clock.advance(5);
    EXPECT_NEAR(playerctl({"position"}).toDouble(), 35.0, 0.01);
    playerctl({"position", "10-"});
    EXPECT_NEAR(player->playerPosition(), 25.0, 0.01);

    playerctl({"volume", "0.4"});
    // MPRIS gives the volume as a fraction, the player in hundredths: 0.4 is 40.
    EXPECT_EQ(player->soundVolume(), 40);
    EXPECT_NEAR(playerctl({"volume"}).toDouble(), 0.4, 0.001);

    playerctl({"shuffle", "On"});
    EXPECT_TRUE(player->currentPlaylist()->shuffle());
    playerctl({"loop", "Track"});
    EXPECT_EQ(player->currentPlaylist()->songRepeat(), VLSongRepeat::One);
    EXPECT_EQ(playerctl({"loop"}), "Track");

    playerctl({"stop"});
    EXPECT_EQ(player->playerState(), VLPlayerState::Stopped);
    // Without a track the id is still sent, as the fixed path for "no track", while the title is
    // empty. Quotes are removed because playerctl may print an object path in them.
    EXPECT_EQ(playerctl({"metadata", "mpris:trackid"}).remove('\''), VLMprisPublisher::kNoTrack);
    EXPECT_EQ(playerctl({"metadata", "title"}), "");
}

TEST_F(MprisPublisherTest, MetadataOfTheCurrentTrack)
{
    ASSERT_TRUE(published);
    play(library.musicList, library.firstAlbum[1]);
    const auto track = player->currentTrack();

    // All fields in one call, so they describe the same moment. A missing value leaves its field
    // empty and the count of seven intact.
    const QString format =
        QStringLiteral("{{xesam:title}}|{{xesam:artist}}|{{xesam:album}}|{{mpris:length}}|"
                       "{{xesam:userRating}}|{{mpris:trackid}}|{{mpris:artUrl}}");
    const QStringList fields = playerctl({"metadata", "--format", format}).split('|');
    // An assertion that ends the test, since the indexes below would run past a shorter list.
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[0], track->name());
    EXPECT_EQ(fields[1], track->artist());
    EXPECT_EQ(fields[2], track->album());
    // 200 seconds times 1000000.
    EXPECT_EQ(fields[3], "200000000"); // microseconds
    EXPECT_DOUBLE_EQ(fields[4].toDouble(), 0.9);
    // remove() changes the string it is called on, so it works on a copy of the constant list's
    // field.
    EXPECT_EQ(QString(fields[5]).remove('\''), "/org/vellicor/track/" + track->persistentID());
    const QUrl art(fields[6]);
    ASSERT_TRUE(art.isLocalFile());
    // Loading the picture shows that the URL leads to a finished, readable file and not just to a
    // name.
    EXPECT_FALSE(QImage(art.toLocalFile()).isNull());

    // The second album has no artwork: no artUrl rather than a broken one.
    play(library.musicList, library.secondAlbum[0]);
    EXPECT_EQ(playerctl({"metadata", "mpris:artUrl"}), "");
}

TEST_F(MprisPublisherTest, FollowSeesEveryChange)
{
    ASSERT_TRUE(published);
    VLBusProcess follow(bus.address(), QStringLiteral("playerctl"),
                        {"--player=vellicor", "--follow", "metadata", "--format",
                         "{{status}} {{title}} {{volume}}"});
    // The two spaces enclose the empty title of a stopped player. Waiting for this line also makes
    // sure that playerctl is following before the first change.
    EXPECT_TRUE(sees(follow, "Stopped  1.0"));
    const auto name = [this](int id) {
        return playlist(library.musicList)->trackWithID(id)->name();
    };

    play(library.musicList, library.firstAlbum[0]);
    EXPECT_TRUE(sees(follow, "Playing " + name(library.firstAlbum[0]) + " 1.0"));
    player->pause();
    EXPECT_TRUE(sees(follow, "Paused " + name(library.firstAlbum[0]) + " 1.0"));
    player->nextTrack();
    // Skipping to the next track while paused leaves the player paused, with the new title.
    EXPECT_TRUE(sees(follow, "Paused " + name(library.firstAlbum[1]) + " 1.0"));
    // The volume changes without a player notification: seen by the publisher's own look.
    player->setSoundVolume(50);
    // The publisher looks again as the clock moves on; without this step the new volume would go
    // unseen.
    test.clock.advance(1);
    EXPECT_TRUE(sees(follow, "Paused " + name(library.firstAlbum[1]) + " 0.5"));
}

TEST_F(MprisPublisherTest, SeekedOnEveryJumpOfThePosition)
{
    ASSERT_TRUE(published);
    // The rule lets through just the Seeked signals of the player interface, so other traffic
    // cannot be taken for a jump.
    VLBusProcess monitor(bus.address(), QStringLiteral("dbus-monitor"),
                         {"--session", "type='signal',interface='org.mpris.MediaPlayer2.Player',"
                                       "member='Seeked'"});
    // The position of the next Seeked signal, in microseconds as dbus-monitor prints it.
    const auto nextSeek = [&monitor] {
        // The value is on a line of its own: from "int64 50000000" the first six characters are
        // dropped. If no such line comes, the empty result fails the comparison.
        for (QString line = monitor.readLine(); !line.isEmpty(); line = monitor.readLine())
            if (line.startsWith(QLatin1String("int64 ")))
                return line.mid(6);
        return QString();
    };
    // The monitor is listening once it has seen its own name granted.
    ASSERT_FALSE(monitor.readLine().isEmpty());
    // Starting a track is not told as a jump, or the first value read below would be another than
    // 50000000.
    play(library.musicList, library.firstAlbum[0]);

    playerctl({"position", "50"}); // through the bus: told at once
    EXPECT_EQ(nextSeek(), "50000000");
    player->setPlayerPosition(10); // by the program: seen at the publisher's next look
    test.clock.advance(1);
    // Set to 10 seconds and seen one second later, so the signal carries 11 seconds, the position
    // at the time of the look.
    EXPECT_EQ(nextSeek(), "11000000");
    test.clock.advance(1); // playing on is no seek: the next one seen is the one below
    playerctl({"position", "70"});
    EXPECT_EQ(nextSeek(), "70000000");
}

TEST_F(MprisPublisherTest, PlaylistsListedAndActivated)
{
    ASSERT_TRUE(published);
    // With --print-reply dbus-send waits for the answer, so the effect of a call can be checked
    // once this returns.
    const auto call = [this](const QString& method, const QStringList& arguments) {
        return VLBusProcess::run(bus.address(), QStringLiteral("dbus-send"),
                                 QStringList{"--session", "--print-reply",
                                             "--dest=" + VLMprisPublisher::kBusName,
                                             VLMprisPublisher::kObjectPath,
                                             "org.mpris.MediaPlayer2.Playlists." + method} +
                                     arguments);
    };
    // The names in the reply, in its order.
    const auto names = [](const QString& reply) {
        QStringList result;
        // A playlist comes as object path, name and icon. The paths are not strings and the empty
        // icons are skipped, which leaves the names. From string "Mix" the first 8 characters and
        // the closing quote are cut.
        for (const QString& line : reply.split('\n'))
            if (line.trimmed().startsWith(QLatin1String("string \"")) &&
                line.trimmed() != QLatin1String("string \"\""))
                result.append(line.trimmed().mid(8).chopped(1));
        return result;
    };
    // The arguments are the first index, the highest number of entries, the order, and whether to
    // reverse it.
    const QString reply =
        call("GetPlaylists", {"uint32:0", "uint32:10", "string:Alphabetical", "boolean:false"});
    // Sorting a copy of the reply checks its order without fixing the full list of playlists; the
    // contents are checked by single names.
    QStringList expected = names(reply);
    EXPECT_TRUE(expected.contains("Mix")) << reply.toStdString();
    EXPECT_FALSE(expected.contains("Movies"));
    EXPECT_FALSE(expected.contains("TV Shows"));
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    EXPECT_EQ(names(reply), expected);
    // Starting at index 1 with at most one entry gives the second name of the full list.
    EXPECT_EQ(names(call("GetPlaylists",
                         {"uint32:1", "uint32:1", "string:Alphabetical", "boolean:false"})),
              expected.mid(1, 1));

    // The object path ends in the player's own playlist id, which is how the publisher finds the
    // playlist again.
    call("ActivatePlaylist",
         {QStringLiteral("objpath:/org/vellicor/playlist/%1").arg(library.mixList)});
    EXPECT_EQ(player->playerState(), VLPlayerState::Playing);
    EXPECT_EQ(player->currentPlaylist()->id(), library.mixList);
    const QString active =
        VLBusProcess::run(bus.address(), QStringLiteral("dbus-send"),
                          {"--session", "--print-reply", "--dest=" + VLMprisPublisher::kBusName,
                           VLMprisPublisher::kObjectPath, "org.freedesktop.DBus.Properties.Get",
                           "string:org.mpris.MediaPlayer2.Playlists", "string:ActivePlaylist"});
    // ActivePlaylist is a flag followed by a playlist; the flag tells whether the rest means
    // anything.
    EXPECT_TRUE(active.contains("boolean true")) << active.toStdString();
    EXPECT_EQ(names(active), QStringList{"Mix"});
}

TEST_F(MprisPublisherTest, CallsThatCannotBeDoneChangeNothing)
{
    ASSERT_TRUE(published);
    play(library.musicList, library.firstAlbum[0]);
    player->setPlayerPosition(20);

    // Beyond the track, before its start, or on another track's id: the position stays.
    playerctl({"position", "5000"});
    // The clock has not moved since the position was set, so even a playing track is at 20 unless
    // the call has shifted it.
    EXPECT_NEAR(player->playerPosition(), 20.0, 0.01);
    // Only files that exist are opened; anything else is logged and left alone.
    for (const QString& uri :
         {QStringLiteral("http://example.invalid/a.mp3"), QStringLiteral("file:///nowhere/a.mp3"),
          QStringLiteral("not a uri")})
        playerctl({"open", uri});
    // The hook is not called for a remote address, a missing file or plain text.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(logLines.filter(QStringLiteral("OpenUri")).size() >= 1);
    EXPECT_EQ(player->playerState(), VLPlayerState::Playing);

    // A second program cannot take the name.
    VLMprisPublisher second(player, test.platform(), QString());
    // The first publisher still holds the name on this bus, so the second is turned down although
    // its connection is its own.
    EXPECT_FALSE(second.publish(bus.connect(QStringLiteral("second"))));
}

TEST_F(MprisPublisherTest, OpenUriHandsALocalFileToThePlayer)
{
    ASSERT_TRUE(published);
    const QString path = QDir(test.home.path()).filePath(QStringLiteral("new.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(VLTestWav(1000));
    // The file has to be there in full before the call, as the publisher passes on existing files
    // only.
    file.close();
    playerctl({"open", QUrl::fromLocalFile(path).toString()});
    // The hook gets a plain path and not the URL, and gets it once.
    EXPECT_EQ(opened, QStringList{path});
}

TEST_F(MprisPublisherTest, PlaylistChangesAreSignalled)
{
    ASSERT_TRUE(published);
    // The first argument of PropertiesChanged is the interface whose properties changed, so
    // matching on it leaves out those of the player interface.
    VLBusProcess monitor(bus.address(), QStringLiteral("dbus-monitor"),
                         {"--session", "type='signal',interface='org.freedesktop.DBus.Properties',"
                                       "member='PropertiesChanged',"
                                       "arg0='org.mpris.MediaPlayer2.Playlists'"});
    // The lines of the value of `key` in the next PropertiesChanged that carries it.
    const auto nextValue = [&monitor](const QString& key) {
        // dbus-monitor prints the key of a property on its own line, as string "PlaylistCount",
        // with the value after it.
        const QString keyLine = QStringLiteral("string \"%1\"").arg(key);
        // Signals without the key are read past and lost, so values must be asked for in the order
        // in which they are sent.
        for (QString line = monitor.readLine(); !line.isEmpty(); line = monitor.readLine()) {
            if (line.trimmed() != keyLine)
                continue;
            QStringList value;
            // A lone ")" closes the entry of the key. A playlist value has braces around its
            // parts, so it does not end the loop early.
            for (line = monitor.readLine(); !line.isEmpty() && line.trimmed() != ")";
                 line = monitor.readLine())
                value.append(line.simplified());
            return value.join(' ');
        }
        ADD_FAILURE() << "no PropertiesChanged with " << key.toStdString();
        return QString();
    };
    // Asks for the property directly, to compare it with the number in the signal.
    const auto count = [this] {
        const QString reply =
            VLBusProcess::run(bus.address(), QStringLiteral("dbus-send"),
                              {"--session", "--print-reply", "--dest=" + VLMprisPublisher::kBusName,
                               VLMprisPublisher::kObjectPath, "org.freedesktop.DBus.Properties.Get",
                               "string:org.mpris.MediaPlayer2.Playlists", "string:PlaylistCount"});
        // What follows "uint32 " is the number. A reply without it gives 0, which the check of
        // before below catches.
        return reply.section(QStringLiteral("uint32 "), 1).trimmed().toUInt();
    };
    ASSERT_FALSE(monitor.readLine().isEmpty()); // listening
    const uint before = count();
    ASSERT_GT(before, 0u);

    // Playing a listed playlist makes it the active one; stopping leaves none active.
    play(library.mixList, playlist(library.mixList)->trackAtIndex(0)->id());
    const QString active = nextValue(QStringLiteral("ActivePlaylist"));
    EXPECT_TRUE(active.contains(QStringLiteral("boolean true"))) << active.toStdString();
    EXPECT_TRUE(active.contains(QStringLiteral("/org/vellicor/playlist/%1").arg(library.mixList)))
        << active.toStdString();

    // A playlist made or removed is seen at the publisher's next look.
    const auto made = player->makePlaylist(QStringLiteral("Road Trip"), *player->sources().at(0));
    test.clock.advance(1);
    // simplified() has shrunk the spacing of dbus-monitor, so the value reads "variant uint32 5"
    // if there were 4 before.
    EXPECT_EQ(nextValue(QStringLiteral("PlaylistCount")),
              QStringLiteral("variant uint32 %1").arg(before + 1));
    EXPECT_EQ(count(), before + 1);
    // Removed after the first signal has been read, so the two changes are not seen in one look
    // and cancel out.
    made->remove();
    test.clock.advance(1);
    EXPECT_EQ(nextValue(QStringLiteral("PlaylistCount")),
              QStringLiteral("variant uint32 %1").arg(before));

    player->stop();
    // Stopping sends the property again with its flag off, rather than leaving the last playlist
    // in place.
    EXPECT_TRUE(nextValue(QStringLiteral("ActivePlaylist")).contains("boolean false"));
}

TEST_F(MprisPublisherTest, TheCoverFolderKeepsTheCurrentAndTheRecentCovers)
{
    ASSERT_TRUE(bus.isRunning());
    const QDir covers(QDir(test.home.path()).filePath(QStringLiteral("covers")));
    ASSERT_TRUE(covers.mkpath(QStringLiteral(".")));
    // Covers of earlier runs, old00.png the oldest, and one whose writing was cut short.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Four more than are kept, so that the start has something to clear away.
    const int old = VLMprisPublisher::kKeptCovers + 4;
    for (int i = 0; i < old; ++i) {
        // Two digits with a leading zero, so that the order by name is also the order by age.
        QFile file(covers.filePath(QStringLiteral("old%1.png").arg(i, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png");
        file.flush(); // before the time is set, or the write sets it again
        // From old days ago for the first to one day ago for the last. All lie in the past, so
        // covers written during the test are newer.
        file.setFileTime(now.addDays(i - old), QFileDevice::FileModificationTime);
    }
    // This file is the newest in the folder, so it has to go for being unfinished and not for its
    // age.
    QFile part(covers.filePath(QStringLiteral("cut.png.part")));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.close();
    const auto names = [&covers] { return covers.entryList(QDir::Files, QDir::Name); };

    // At start: the most recent of them stay.
    VLMprisPublisher publisher(player, test.platform(), covers.path());
    // A second publisher for the same player, hiding the fixture's member of that name. It needs
    // another bus name, as the fixture's publisher holds the usual one, and has a folder of its
    // own.
    ASSERT_TRUE(publisher.publish(bus.connect(QStringLiteral("covers")),
                                  QStringLiteral("org.mpris.MediaPlayer2.vellicor.covers")));
    QStringList expected;
    // Begins at 4: old00 to old03 are gone, and so is the cut file, which is not in the list
    // either.
    for (int i = old - VLMprisPublisher::kKeptCovers; i < old; ++i)
        expected.append(QStringLiteral("old%1.png").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(names(), expected);

    // As tracks change: each new cover comes in, the oldest goes; the folder stays as large.
    for (size_t i = 0; i < library.firstAlbum.size() && i < 3; ++i) {
        SCOPED_TRACE(i);
        play(library.musicList, library.firstAlbum[i]);
        // Asked of the publisher directly, without the bus, so the answer is that of the publisher
        // made here.
        const QUrl art(publisher.metadata().value(QStringLiteral("mpris:artUrl")).toString());
        ASSERT_TRUE(art.isLocalFile());
        EXPECT_TRUE(QFileInfo::exists(art.toLocalFile()));
        // The first track pushes out old04, the second old05, the third old06. This needs a cover
        // file of its own for each track, or the number of old ones would not go down.
        expected.removeFirst();
        EXPECT_EQ(names().size(), VLMprisPublisher::kKeptCovers);
        // Looks at the old covers alone, as the names of the new files are up to the publisher.
        EXPECT_EQ(names().filter(QStringLiteral("old")), expected);
    }
}

} // namespace
