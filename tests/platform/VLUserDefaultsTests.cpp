/*
 * Checks the settings store: how stored values convert on reading, which source wins for a key,
 * and what the file on disk holds after a restart, a damaged file or a killed writer. The tests
 * work on the standard path under a VLTestHome. A restart is played by making a second store on
 * the same path, which works because setObject has written the file by the time it returns.
 */
#include "VLTestHome.h"
#include "defaults/VLUserDefaults.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// One stored value and what each of the four typed getters is expected to make of it.
struct ReadCase {
    QVariant stored;
    bool asBool;
    qint64 asInteger;
    double asDouble;
    QString asString;
};

} // namespace

TEST(VLUserDefaults, TypedReadsFollowTheSettingsStoreRules)
{
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    // Strings convert by their leading number, so " 12abc" reads as 12 while "YES" is true as a
    // bool but 0 as a number. 10.9 is cut to the integer 10, not rounded to 11. A stored bool
    // reads as 1 but gives no string.
    const ReadCase cases[] = {
        {QString("YES"), true, 0, 0, "YES"},
        {QString("NO"), false, 0, 0, "NO"},
        {QString("true"), true, 0, 0, "true"},
        {QString(" 12abc"), true, 12, 12, " 12abc"},
        {10.0, true, 10, 10, "10"},
        {10.9, true, 10, 10.9, "10.9"},
        {-3, true, -3, -3, "-3"},
        {true, true, 1, 1, QString()},
        {0, false, 0, 0, "0"},
    };
    for (const ReadCase& c : cases) {
        defaults.setObject("k", c.stored);
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(defaults.boolForKey("k"), c.asBool);
        EXPECT_EQ(defaults.integerForKey("k"), c.asInteger);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey("k"), c.asDouble);
        EXPECT_EQ(defaults.stringForKey("k"), c.asString);
    }
    EXPECT_FALSE(defaults.boolForKey("absent"));
    // A missing key gives a null string, which a caller can tell from a stored empty one.
    EXPECT_TRUE(defaults.stringForKey("absent").isNull());
}

TEST(VLUserDefaults, ArgumentDomainThenStoredThenRegistered)
{
    VLTestHome home;
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    // Each key shows one step of the order: A is only registered, B is also stored, and C is in
    // all three places, where the argument wins.
    defaults.registerDefaults({{"A", "registered"}, {"B", "registered"}, {"C", "registered"}});
    defaults.setObject("B", "stored");
    defaults.setObject("C", "stored");
    // Only "-C argument" makes a pair. The program name, the file and the option with two dashes
    // are passed over, hence the size of 1 below.
    defaults.setArgumentDomain(VLUserDefaults::argumentDomainFromArguments(
        {"vellicor", "-C", "argument", "file.mp3", "--long", "x"}));
    EXPECT_EQ(defaults.stringForKey("A"), "registered");
    EXPECT_EQ(defaults.stringForKey("B"), "stored");
    EXPECT_EQ(defaults.stringForKey("C"), "argument");
    EXPECT_EQ(defaults.argumentDomain().size(), 1);
    EXPECT_EQ(defaults.registeredKeys(), (QStringList{"A", "B", "C"}));
}

TEST(VLUserDefaults, ValuesAndFramesSurviveARestart)
{
    VLTestHome home;
    {
        // The inner scope destroys this store before the next one reads the file, as a restart
        // would.
        VLUserDefaults defaults(VLUserDefaults::standardPath());
        defaults.setObject(
            "HotKeys", QVariantMap{{"PlayPause", QVariantMap{{"Code", 49}, {"Flags", 1 << 20}}}});
        defaults.setObject("iTunesLibraryPath", "/music/Library Ünïcode.xml");
        defaults.saveFrame("Main", QRect(10, 20, 640, 480));
    }
    VLUserDefaults again(VLUserDefaults::standardPath());
    EXPECT_EQ(again.dictionaryForKey("HotKeys").value("PlayPause").toMap().value("Code").toInt(),
              49);
    EXPECT_EQ(again.stringForKey("iTunesLibraryPath"), "/music/Library Ünïcode.xml");
    EXPECT_EQ(again.frameForName("Main"), QRect(10, 20, 640, 480));
    // A frame that was never saved gives an empty optional rather than an empty rectangle.
    EXPECT_FALSE(again.frameForName("Floater").has_value());
    EXPECT_TRUE(QFile::exists(home.configHome() + "/Vellicor/Vellicor.plist"));
}

TEST(VLUserDefaults, AnUnreadableFileIsKeptAsideNotOverwritten)
{
    VLTestHome home;
    const QString path = VLUserDefaults::standardPath();
    // QFile doesn't create folders, so without this the open below would fail.
    QDir().mkpath(home.configHome() + "/Vellicor");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The XML stops inside the dictionary, so it can't be parsed.
    file.write("<?xml version=\"1.0\"?><plist><dict><key>a</key>");
    file.close();
    VLUserDefaults defaults(path);
    EXPECT_FALSE(defaults.objectForKey("a").isValid());
    EXPECT_TRUE(QFile::exists(path + ".corrupt"));
    // The store stays usable: the new value goes to the original path, where a second store finds
    // it while the first is still alive.
    defaults.setObject("b", 1);
    EXPECT_EQ(VLUserDefaults(path).integerForKey("b"), 1);
}

TEST(VLUserDefaults, AWriterKilledMidWriteNeverLeavesAHalfWrittenFile)
{
    VLTestHome home;
    const QString path = VLUserDefaults::standardPath();
    {
        VLUserDefaults defaults(path);
        // Gives the file a complete first state, with the key that is checked after each kill.
        defaults.setObject("counter", 0);
    }
    for (int round = 0; round < 5; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves its endless loop, so it can't run on into the rest of the test;
        // only the kill ends it.
        if (child == 0) {
            VLUserDefaults defaults(path);
            // The padding makes each write longer, so that the kill is more likely to land inside
            // one.
            QString big(4000, QChar(u'x'));
            for (int i = 1;; ++i) {
                defaults.setObject("padding", big);
                defaults.setObject("counter", i);
                (void)!write(ready[1], "w", 1); // one more write done; the next begins at once
            }
        }
        // Kill the writer after a different number of finished writes each round, while it is
        // busy with the next one.
        for (int done = 0; done < 3 + round * 4; ++done) {
            char c;
            // Blocks until the child reports another finished write. The rounds wait for 3, 7, 11,
            // 15 and 19 of them.
            ASSERT_EQ(read(ready[0], &c, 1), 1);
        }
        kill(child, SIGKILL);
        // Waits until the child is really gone, so nothing is writing when the file is read below.
        waitpid(child, nullptr, 0);
        close(ready[0]);
        close(ready[1]);
        VLUserDefaults after(path);
        // A file set aside as corrupt would mean the store had met a half-written one. The
        // counter's value isn't compared, since it depends on when the kill struck.
        EXPECT_FALSE(QFile::exists(path + ".corrupt")) << "round " << round;
        EXPECT_TRUE(after.objectForKey("counter").isValid());
    }
}
