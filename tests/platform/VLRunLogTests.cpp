#include "VLTestHome.h"
#include "log/VLLog.h"
#include "log/VLRunLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

QString contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class VLRunLogTest : public ::testing::Test
{
protected:
    VLRunLogTest() : mSavedType(VLLogType()) { VLSetLogType(3); }
    ~VLRunLogTest() override { VLSetLogType(mSavedType); }

    VLTestHome home;
    const QString folder = VLRunLog::standardFolder();

private:
    int mSavedType;
};

const char* const kChildEnd = "VL_RUN_LOG_CHILD_END";

// Runs a first run in a process of its own (this program again, running only
// VLRunLogChild.FirstRun) that ends through `end` ("exit" or "_exit") without returning from
// where it began its log; answers its exit status. Not a fork of this process: the fork would
// inherit the state of threads an earlier test started (D-Bus's) without the threads, and the
// exit handlers that wait for them would never return.
int runChild(const char* end)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildEnd), QString::fromLatin1(end));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=VLRunLogChild.FirstRun")});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

// The first run of runChild, in the process it starts; skipped in any other.
TEST(VLRunLogChild, FirstRun)
{
    const QByteArray end = qgetenv(kChildEnd);
    if (end.isEmpty())
        GTEST_SKIP() << "the first run of the run log tests, in a process they start";
    VLSetLogType(3);
    VLRunLog log;
    log.begin(QStringLiteral("first run"));
    VLLog(0, QStringLiteral("the player stopped answering"));
    if (end == "exit")
        std::exit(3);
    _exit(3);
}

TEST_F(VLRunLogTest, ARunThatEndsAbnormallyLeavesItsLogForTheNextStart)
{
    ASSERT_EQ(folder, home.dataHome() + QStringLiteral("/Vellicor"));
    ASSERT_EQ(runChild("_exit"), 3); // as a crash or a kill: no exit handler runs

    VLRunLog log;
    EXPECT_TRUE(log.begin(QStringLiteral("second run")));
    EXPECT_EQ(contents(VLRunLog::crashedLogPath()),
              QStringLiteral("first run\nError: the player stopped answering\n"));
    VLSystemLog(QStringLiteral("a line of the second run"));
    EXPECT_EQ(contents(log.runningLogPath()),
              QStringLiteral("second run\na line of the second run\n"));
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(log.runningLogPath()) & others);
}

TEST_F(VLRunLogTest, ARunThatCallsExitEndedAndLeavesNoLog)
{
    ASSERT_EQ(runChild("exit"), 3); // as Qt ends when the display goes away

    VLRunLog log;
    EXPECT_FALSE(log.begin(QStringLiteral("second run")));
    EXPECT_FALSE(QFile::exists(VLRunLog::crashedLogPath()));
}

TEST_F(VLRunLogTest, ANormalQuitRemovesTheLogAndTheNextStartFindsNoCrash)
{
    {
        VLRunLog log;
        EXPECT_FALSE(log.begin(QStringLiteral("first run")));
        ASSERT_TRUE(QFile::exists(log.runningLogPath()));
    }
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/running.log")));
    VLSystemLog(QStringLiteral("after the quit")); // goes to no file

    VLRunLog log;
    EXPECT_FALSE(log.begin(QStringLiteral("second run")));
    EXPECT_FALSE(QFile::exists(VLRunLog::crashedLogPath()));
    EXPECT_EQ(contents(log.runningLogPath()), QStringLiteral("second run\n"));
}

TEST_F(VLRunLogTest, AFolderThatCannotBeMadeLeavesTheLogInTheSystemLogOnly)
{
    QFile blocker(home.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VLRunLog log(blocker.fileName() + QStringLiteral("/Vellicor"));
    EXPECT_FALSE(log.begin(QStringLiteral("run")));
    VLSystemLog(QStringLiteral("still logged"));
    EXPECT_TRUE(VLRecentLogLines().contains(QStringLiteral("still logged")));
}

TEST_F(VLRunLogTest, ALongRunKeepsItsLogBoundedWithTheLatestLines)
{
    VLRunLog log;
    log.begin(QStringLiteral("run"));
    // The lines also go to the standard error: not into the test's output.
    const int savedStderr = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    const QString filler(2000, QLatin1Char('x'));
    for (int i = 0; i < 700; ++i)
        VLSystemLog(QStringLiteral("line %1 %2").arg(i).arg(filler));
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    close(devNull);

    const QString text = contents(log.runningLogPath());
    EXPECT_LE(text.size(), 1 << 20);
    EXPECT_TRUE(text.endsWith(QStringLiteral("line 699 %1\n").arg(filler)));
    EXPECT_TRUE(text.contains(QStringLiteral("line 650 ")));
}

} // namespace
