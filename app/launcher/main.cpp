// vellicor-launcher: started at log-in when the user wants Vellicor to start together with the
// media player. It waits for a player to appear on the session bus and starts Vellicor.
//   vellicor-launcher [--program PATH]
//   vellicor-launcher --relaunch-after PID [--program PATH]
//                     waits until the process PID has ended, starts the program and exits (how
//                     the program starts itself anew).

#include "VLLauncher.h"
#include "application/VLSingleInstance.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// Blocks until the process `pid` has ended (at most `timeoutMs`).
void waitForExit(pid_t pid, int timeoutMs)
{
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd watch{fd, POLLIN, 0};
        poll(&watch, 1, timeoutMs);
        close(fd);
        return;
    }
    // No pidfd (an old kernel): look again every 50 ms.
    for (int waited = 0; waited < timeoutMs && (kill(pid, 0) == 0 || errno == EPERM); waited += 50)
        usleep(50 * 1000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("vellicor-launcher"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Starts Vellicor when a media player appears on the session bus."));
    parser.addHelpOption();
    const QCommandLineOption program(QStringLiteral("program"),
                                     QStringLiteral("The program to start (default: vellicor "
                                                    "next to the launcher)."),
                                     QStringLiteral("path"));
    const QCommandLineOption relaunch(QStringLiteral("relaunch-after"),
                                      QStringLiteral("Start the program once <pid> has ended."),
                                      QStringLiteral("pid"));
    parser.addOptions({program, relaunch});
    parser.process(app);

    const QString path = parser.isSet(program)
                             ? parser.value(program)
                             : QDir(app.applicationDirPath()).filePath(QStringLiteral("vellicor"));
    if (parser.isSet(relaunch)) {
        bool number = false;
        const long pid = parser.value(relaunch).toLong(&number);
        if (!number || pid <= 0)
            parser.showHelp(2);
        waitForExit(pid_t(pid), 60 * 1000);
        return QProcess::startDetached(path, {}) ? 0 : 1;
    }

    VLLauncher launcher(QDBusConnection::sessionBus(), path, VLSingleInstance::defaultSocketPath());
    if (!launcher.start()) {
        QTextStream(stderr) << "vellicor-launcher: the session bus cannot be watched\n";
        return 1;
    }
    QTextStream(stderr) << "vellicor-launcher: watching the session bus for media players\n";
    return app.exec();
}
