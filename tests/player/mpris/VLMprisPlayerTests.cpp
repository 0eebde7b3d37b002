// The program driving MPRIS players on a private session bus: a real mpv with its MPRIS plug-in,
// and a small fake player of the test that sends malformed values and vanishes mid-call.
#include "../VLPlayerTestLibrary.h"
#include "VLBusProcess.h"
#include "VLPrivateSessionBus.h"
#include "VLTestPlatform.h"
#include "log/VLLog.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerTrack.h"
#include "player/mpris/VLMprisPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

// GoogleTest finds this by the namespace of its argument. QString is in the global namespace, so
// the function must stand outside the unnamed one below.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

// The notification whose user info is collected in infos; lastName() and lastState() read the
// newest one.
const QString kPlayerInfo = QStringLiteral("com.apple.iTunes.playerInfo");
const QString kMprisPlugin = QStringLiteral("/etc/mpv/scripts/mpris.so");

// Records what the followed player causes in the program: track notifications in infos, workspace
// notifications by name, and log lines. Tests change the player from outside, then run events
// until the record shows it. The observers are in place before follow() makes the player, so its
// first notifications are recorded too.
class MprisPlayerTest : public ::testing::Test
{
public:
    MprisPlayerTest()
    {
        test.distributedCenter.addObserver(
            this, kPlayerInfo, [this](const VLNotification& n) { infos.push_back(n.userInfo); });
        test.workspace.notificationCenter().addObserver(
            this, QString(), [this](const VLNotification& n) { workspace.append(n.name); });
        VLSetLogType(3);
        // The sink is shared by the whole process and writes to this fixture, so the destructor
        // has to take it away again.
        VLSetLogSink([this](const QString& line) { logLines.append(line); });
    }
    ~MprisPlayerTest() override
    {
        // The player goes first, while the observers and the sink it may still reach are in place.
        // They hold a pointer to this fixture and must be gone before its members are.
        player.reset();
        VLSetLogSink({});
        VLSetLogType(0);
        test.distributedCenter.removeObserver(this);
        test.workspace.notificationCenter().removeObserver(this);
    }

    // Called by the tests and not by the constructor, since some need a player on the bus
    // beforehand and others need the bus empty.
    void follow(const QString& choice)
    {
        player = std::make_shared<VLMprisPlayer>(test.platform(), bus.connect(QStringLiteral("us")),
                                                 choice);
    }

    // Empty until the first notification has come, so it can be polled from the start.
    QString lastName() const
    {
        return infos.empty() ? QString() : infos.back().value(QStringLiteral("Name")).toString();
    }
    QString lastState() const
    {
        return infos.empty() ? QString()
                             : infos.back().value(QStringLiteral("Player State")).toString();
    }

    // A file of silence in the test's home.
    QString wav(const QString& name, int milliseconds)
    {
        const QString path = QDir(test.home.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(VLTestWav(milliseconds));
        return path;
    }

    // Returns once the fake has printed "ready", so a test may call follow() next and expect to
    // find the player without running events.
    std::unique_ptr<VLBusProcess> startFake(const QString& busName)
    {
        auto fake = std::make_unique<VLBusProcess>(
            bus.address(), QStringLiteral(VL_FAKE_MPRIS_PLAYER), QStringList{busName});
        EXPECT_EQ(fake->readLine(), "ready");
        return fake;
    }

    // Sends a command to the fake player and waits until it has been carried out.
    void tell(VLBusProcess& fake, const QString& command)
    {
        fake.process().write((command + QLatin1Char('\n')).toUtf8());
        // The answer repeats just the first word: "status Playing" is acknowledged by "done
        // status".
        const QString verb = command.section(QLatin1Char(' '), 0, 0);
        // Other lines on the way are dropped. An empty line means that nothing more came, and ends
        // the wait as a failure.
        for (QString line = fake.readLine(); !line.isEmpty(); line = fake.readLine())
            if (line == QLatin1String("done ") + verb)
                return;
        ADD_FAILURE() << "the fake player did not carry out " << command.toStdString();
    }

    // Members are destroyed from the last to the first, so the platform and the bus outlive the
    // player that uses them.
    VLTestPlatform test;
    VLPrivateSessionBus bus;
    std::shared_ptr<VLMprisPlayer> player;
    std::vector<QVariantMap> infos;
    QStringList workspace;
    QStringList logLines;
};

TEST_F(MprisPlayerTest, FollowsAndDrivesMpv)
{
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(QFileInfo::exists(kMprisPlugin));
    // The bus has no player yet, so this also covers a player that appears after the program has
    // started to look.
    follow(VLMprisPlayer::kAuto);
    EXPECT_FALSE(player->isRunning());

    // A minute each, so neither file ends by itself while the test is still working on it.
    const QString one = wav(QStringLiteral("one.wav"), 60000);
    const QString two = wav(QStringLiteral("two.wav"), 60000);
    // No configuration of the user, no sound device and no window: mpv behaves the same on any
    // machine. The files have no tags, so their names serve as titles.
    VLBusProcess mpv(bus.address(), QStringLiteral("mpv"),
                     {"--no-config", "--script=" + kMprisPlugin, "--ao=null", "--vo=null",
                      "--no-video", "--idle=no", "--no-terminal", one, two});
    // A longer wait than elsewhere, as mpv has to start and load its plug-in first.
    ASSERT_TRUE(VLRunEventsUntil([&] { return lastName() == QLatin1String("one.wav"); }, 20000))
        << lastName().toStdString();
    EXPECT_TRUE(player->followedBusName().startsWith("org.mpris.MediaPlayer2.mpv"));
    EXPECT_TRUE(workspace.contains(VLWorkspaceDidLaunchApplicationNotification));
    EXPECT_EQ(lastState(), "Playing");
    // mpv tells the length once it has read the file.
    EXPECT_TRUE(VLRunEventsUntil([&] { return infos.back().value("Total Time") == 60000; }));

    // The program's own bridge reads it like any player.
    VLPlayer bridge(nullptr, test.platform(), player);
    EXPECT_TRUE(bridge.isPlaying());
    // The bridge counts in seconds what the notification gives in milliseconds: 60000 there is 60
    // here.
    EXPECT_EQ(bridge.duration(), 60);
    EXPECT_EQ(bridge.trackInfo().value_or(QVariantMap()).value("Name").toString(), "one.wav");

    bridge.nextTrack();
    // Loaded (its length known), so that mpv takes the seek below.
    ASSERT_TRUE(VLRunEventsUntil([&] {
        return lastName() == QLatin1String("two.wav") && infos.back().value("Total Time") == 60000;
    }));
    EXPECT_NE(infos.back().value("PersistentID"), infos.front().value("PersistentID"));

    bridge.pause();
    // Waits for the pause before the seek, as a playing track would move on from 20 while the
    // position is compared.
    ASSERT_TRUE(VLRunEventsUntil([&] { return lastState() == QLatin1String("Paused"); }));
    bridge.setCurrentTime(20);
    // mpv lands near the second asked for (on a block of the file), not always on it.
    EXPECT_TRUE(VLRunEventsUntil([&] { return std::abs(player->playerPosition() - 20) < 1; }))
        << player->playerPosition();
    // mpv applies a property set over the bus in its own time.
    bridge.setVolume(30);
    EXPECT_TRUE(VLRunEventsUntil([&] { return bridge.volume() == 30; })) << bridge.volume();
    bridge.setRepeatMode(2);
    EXPECT_TRUE(VLRunEventsUntil([&] { return bridge.repeatMode() == 2; })) << bridge.repeatMode();
    bridge.resumePlaying();
    ASSERT_TRUE(VLRunEventsUntil([&] { return lastState() == QLatin1String("Playing"); }));

    // What MPRIS cannot do is refused, not faked: no playlists of the player (the bridge's
    // neutral list), no rating.
    EXPECT_EQ(bridge.playlists(), QStringList{VLPlayer::kTempPlaylistName});
    bridge.setRating(80);
    EXPECT_EQ(bridge.trackInfo().value_or(QVariantMap()).value("Rating", 0).toInt(), 0);

    // Ends mpv from outside rather than through the bridge; the program has to notice by itself
    // that the player is gone.
    mpv.process().terminate();
    ASSERT_TRUE(VLRunEventsUntil([&] { return !player->isRunning(); }));
    EXPECT_TRUE(workspace.contains(VLWorkspaceDidTerminateApplicationNotification));
    EXPECT_EQ(lastState(), "Stopped");
}

TEST_F(MprisPlayerTest, MalformedMetadataGivesNeutralValuesAndALogLine)
{
    // Started before follow(), so the player is found while it is being made and isRunning() holds
    // at once.
    auto fake = startFake(QStringLiteral("org.mpris.MediaPlayer2.fake"));
    follow(QStringLiteral("org.mpris.MediaPlayer2.fake"));
    ASSERT_TRUE(player->isRunning());
    EXPECT_EQ(player->identity(), "Fake Player");

    tell(*fake, QStringLiteral("status Playing"));
    tell(*fake, QStringLiteral("malformed"));
    // One line for the whole metadata, not one for each bad value: the loop below looks for six
    // keys in that single line.
    ASSERT_TRUE(
        VLRunEventsUntil([&] { return logLines.filter("malformed metadata").size() == 1; }));
    const QString line = logLines.filter("malformed metadata").front();
    for (const char* key : {"xesam:title", "xesam:artist", "xesam:album", "mpris:length",
                            "xesam:userRating", "mpris:artUrl"})
        EXPECT_TRUE(line.contains(QLatin1String(key))) << key;
    const auto track = player->currentTrack();
    EXPECT_EQ(track->name(), "");
    EXPECT_EQ(track->artist(), "");
    EXPECT_EQ(track->duration(), 0);
    EXPECT_EQ(track->rating(), 0);
    EXPECT_TRUE(track->artworks().empty());
    // The bad metadata does not disturb the playback state, which was sent before it.
    EXPECT_EQ(lastState(), "Playing");

    // Here the metadata as a whole has the wrong type, not just the values in it. It adds the
    // second "malformed metadata" line counted at the end.
    tell(*fake, QStringLiteral("notamap"));
    ASSERT_TRUE(VLRunEventsUntil([&] { return logLines.filter("(Metadata)").size() == 1; }));

    // A well-formed track after all that is read whole, its cover from a file URL.
    const QString cover = QDir(test.home.path()).filePath(QStringLiteral("cover.png"));
    QFile file(cover);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(VLTestPng(16, 0xff00ff00));
    // Closed before the fake announces it, so that the picture is complete on disk when the player
    // reads it.
    file.close();
    tell(*fake, "good Fine " + QUrl::fromLocalFile(cover).toString());
    ASSERT_TRUE(VLRunEventsUntil([&] { return lastName() == QLatin1String("Fine"); }));
    EXPECT_EQ(infos.back().value("Artist").toString(), "Fake Artist");
    // Milliseconds again: a track of 90 seconds.
    EXPECT_EQ(infos.back().value("Total Time").toLongLong(), 90000);
    const auto artworks = player->currentTrack()->artworks();
    ASSERT_EQ(artworks.size(), 1u);
    EXPECT_EQ(artworks.front().data.pixel(0, 0), 0xff00ff00);
    EXPECT_EQ(logLines.filter("malformed metadata").size(), 2); // none for the good track
}

TEST_F(MprisPlayerTest, APlayerThatVanishesMidCallAndComesBack)
{
    const QString name = QStringLiteral("org.mpris.MediaPlayer2.fake");
    auto fake = startFake(name);
    follow(VLMprisPlayer::kAuto);
    // The only player on the bus is taken without waiting for it to play.
    ASSERT_EQ(player->followedBusName(), name);
    tell(*fake, QStringLiteral("good First"));
    tell(*fake, QStringLiteral("status Playing"));
    // The state must have arrived before the player vanishes, so that the "Stopped" below is a
    // real change.
    ASSERT_TRUE(VLRunEventsUntil([&] { return lastState() == QLatin1String("Playing"); }));

    tell(*fake, QStringLiteral("vanish"));
    VLPlayer bridge(nullptr, test.platform(), player);
    EXPECT_EQ(bridge.volume(), 0); // the call the player left unanswered: the neutral value
    EXPECT_FALSE(logLines.filter("did not answer").isEmpty());
    // The unanswered call alone does not count as the end of the player; the loss is noticed while
    // events run.
    ASSERT_TRUE(VLRunEventsUntil([&] { return !player->isRunning(); }));
    EXPECT_EQ(lastState(), "Stopped");
    EXPECT_FALSE(bridge.isPlaying());
    EXPECT_EQ(bridge.currentTime(), 0);

    // The new process is started and ready before the old object is released by the assignment.
    fake = startFake(name);
    ASSERT_TRUE(VLRunEventsUntil([&] { return player->isRunning(); }));
    tell(*fake, QStringLiteral("good Again"));
    tell(*fake, QStringLiteral("status Playing"));
    ASSERT_TRUE(VLRunEventsUntil([&] { return lastName() == QLatin1String("Again"); }));
    // The bridge was made before the player vanished, and its command has to reach the new
    // process.
    bridge.nextTrack();
    // tell() has read up to its own "done" line, so the next line is the one caused by
    // nextTrack().
    EXPECT_EQ(fake->readLine(), "called Next");
    // One launch for the first appearance and one for the return.
    EXPECT_EQ(workspace.count(VLWorkspaceDidLaunchApplicationNotification), 2);
}

TEST_F(MprisPlayerTest, AutoFollowsThePlayerThatPlays)
{
    auto first = startFake(QStringLiteral("org.mpris.MediaPlayer2.first"));
    auto second = startFake(QStringLiteral("org.mpris.MediaPlayer2.second"));
    // Neither plays yet, so which of the two is followed at this point is left open.
    follow(VLMprisPlayer::kAuto);
    tell(*second, QStringLiteral("good Two"));
    tell(*second, QStringLiteral("status Playing"));
    ASSERT_TRUE(VLRunEventsUntil([&] {
        return player->followedBusName() == QLatin1String("org.mpris.MediaPlayer2.second");
    }));
    // Paused before the other starts, so that just one player is playing when the choice is made
    // anew.
    tell(*second, QStringLiteral("status Paused"));
    tell(*first, QStringLiteral("good One"));
    tell(*first, QStringLiteral("status Playing"));
    ASSERT_TRUE(VLRunEventsUntil([&] {
        return player->followedBusName() == QLatin1String("org.mpris.MediaPlayer2.first");
    }));
    // The followed name may change before the track of the new player is announced, hence a wait
    // of its own.
    ASSERT_TRUE(VLRunEventsUntil([&] { return lastName() == QLatin1String("One"); }));

    // A player named in the setting is followed even while another plays.
    player.reset();
    // follow() builds the new player before it lets go of the old one, so the old one was released
    // first to keep the two from living side by side.
    follow(QStringLiteral("org.mpris.MediaPlayer2.second"));
    EXPECT_EQ(player->followedBusName(), "org.mpris.MediaPlayer2.second");
    EXPECT_EQ(player->playerState(), VLPlayerState::Paused);
}

} // namespace
