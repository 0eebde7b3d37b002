#include "VLTestHome.h"
#include "log/VLLog.h"
#include "log/VLRunLog.h"

#include <QFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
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

TEST_F(VLRunLogTest, ARunThatEndsAbnormallyLeavesItsLogForTheNextStart)
{
    ASSERT_EQ(folder, home.dataHome() + QStringLiteral("/Vellicor"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        VLRunLog log;
        log.begin(QStringLiteral("first run"));
        VLLog(0, QStringLiteral("the player stopped answering"));
        _exit(3); // no normal quit
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);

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
