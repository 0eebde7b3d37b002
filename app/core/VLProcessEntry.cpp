#include "VLProcessEntry.h"

#include "VLCommandLine.h"
#include "VLLibraryImportController.h"
#include "VLMainController.h"
#include "VLMainInterface.h"
#include "VLPlayerChoice.h"
#include "VLPlayerLibraryContents.h"
#include "alerts/VLQtAlerts.h"
#include "alerts/VLScriptedAlerts.h"
#include "application/VLApplication.h"
#include "application/VLSingleInstance.h"
#include "browser/VLImageFlowView.h"
#include "defaults/VLUserDefaults.h"
#include "desktop/VLWindowSystem.h"
#include "files/VLMusicFolder.h"
#include "library/VLCheckLibrary.h"
#include "library/VLDataManager.h"
#include "log/VLLog.h"
#include "log/VLRunLog.h"
#include "notifications/VLNotificationCenter.h"
#include "notify/VLFreedesktopNotifier.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerSource.h"
#include "player/VLScriptingError.h"
#include "player/embedded/VLEmbeddedLibrary.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "player/embedded/audio/VLSoundChoice.h"
#include "system/VLHugePageHeap.h"
#include "system/VLSystemVersion.h"
#include "text/VLLocalized.h"
#include "thread/VLQtMainThread.h"
#include "time/VLQtClock.h"
#include "workspace/VLQtWorkspace.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

int gSignalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT reach the main loop through a socket pair and end the program as a quit
// from the menu does. They are caught from the start of the process; one that arrives before the
// main loop runs (while the player reads its library, during the launch) waits in the socket.
void catchTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0)
        return;
    ::fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// Hands the caught signals to the application (whose terminate waits for any modal loop).
void installTerminationHandler(VLApplication& application, QObject* owner)
{
    if (gSignalPipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [&application, notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(gSignalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        application.terminate(0);
    });
}

// With VL_TRACE_STARTUP set, the first paint of the cover-flow row that shows albums is written
// to the standard error as "startup: first frame with N albums at MS" (milliseconds since the
// epoch), for the start-up benchmark.
class StartupTrace : public QObject
{
public:
    explicit StartupTrace(VLImageFlowView* view) : mView(view) { view->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mView && event->type() == QEvent::Paint && mView->numberOfItems() > 0) {
            QTextStream(stderr) << "startup: first frame with " << mView->numberOfItems()
                                << " albums at " << QDateTime::currentMSecsSinceEpoch() << '\n';
            mView->removeEventFilter(this);
        }
        return false;
    }

private:
    VLImageFlowView* mView;
};

// With VL_TRACE_STARTUP set: "startup: STEP at MS" on the standard error.
void traceStartup(const char* step)
{
    if (qEnvironmentVariableIsSet("VL_TRACE_STARTUP"))
        QTextStream(stderr) << "startup: " << step << " at " << QDateTime::currentMSecsSinceEpoch()
                            << '\n';
}

bool alertsAnswerThemselves()
{
    return qEnvironmentVariable("VL_ALERT_RESPONDER") == QLatin1String("auto") ||
           qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen");
}

// The embedded player plays its library from the first track.
void startPlaying(VLEmbeddedPlayer& player)
{
    try {
        const auto sources = player.sources();
        if (sources.empty())
            return;
        const auto playlists = sources.front()->playlists();
        if (!playlists.empty())
            playlists.front()->playOnce(false);
    } catch (const VLScriptingError& error) {
        VLSystemLog(VLFormat(QStringLiteral("Error: %@"), error.description()));
    }
}

} // namespace

bool VLCheckSystemVersion(int systemVersion, VLAlerts& alerts)
{
    if (systemVersion >= kVLMinimumSystemVersion)
        return true;
    VLAlertRequest request;
    request.style = VLAlertRequest::Style::Warning;
    request.title = QStringLiteral("Sorry...");
    request.text = QStringLiteral("Vellicor requires Mac OS X 10.5 or later.");
    alerts.runAlert(request);
    return false;
}

void VLForceSingleArrowScrollBars(VLUserDefaults& defaults)
{
    QVariantMap domain = defaults.argumentDomain();
    domain.insert(QStringLiteral("AppleScrollBarVariant"), QStringLiteral("Single"));
    defaults.setArgumentDomain(domain);
}

bool VLHasGraphicalSession()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")) &&
        !platform.startsWith(QLatin1String("wayland")))
        return true; // offscreen, vnc and the like need no session
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString VLLibraryArgument(const VLCommandLine& commandLine, const VLUserDefaults& defaults)
{
    if (!commandLine.libraryPath.isEmpty())
        return commandLine.libraryPath;
    return defaults.argumentDomain().value(QStringLiteral("iTunesLibraryPath")).toString();
}

bool VLOpenLibraryAtLaunch(VLPlayerApplication& player, const QString& path)
{
    try {
        player.openLibrary(path);
        return true;
    } catch (const VLScriptingError& error) {
        QTextStream(stderr) << "vellicor: " << error.description() << '\n';
        VLSystemLog(VLFormat(QStringLiteral("Error: %@"), error.description()));
        return false;
    }
}

int VLMain(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const VLCommandLine commandLine = VLCommandLine::parse(arguments);
    switch (commandLine.action) {
    case VLCommandLine::Action::Help:
        QTextStream(stdout) << VLCommandLine::usage();
        return 0;
    case VLCommandLine::Action::Version:
        QTextStream(stdout) << VLCommandLine::versionText();
        return 0;
    case VLCommandLine::Action::Error:
        QTextStream(stderr) << commandLine.error << '\n' << VLCommandLine::usageHint() << '\n';
        return 2;
    case VLCommandLine::Action::CheckLibrary: {
        QCoreApplication core(argc, argv);
        QTextStream out(stdout);
        return VLCheckLibrary(commandLine.checkLibraryPath, out);
    }
    case VLCommandLine::Action::Run:
        break;
    }
    if (!VLHasGraphicalSession()) {
        QTextStream(stderr) << "vellicor: needs a graphical session, but neither DISPLAY nor "
                               "WAYLAND_DISPLAY is set\n";
        return 1;
    }

    VLRestartWithHugePageHeap(argv);
    catchTerminationSignals();
    // The window system asked for on Qt's command line, so that it does not reach the programs
    // this one starts.
    std::vector<char*> qtArguments(argv, argv + argc);
    QByteArray platformOption("-platform"),
        windowSystem = VLWindowSystem::chosenPlatform().toLatin1();
    if (!windowSystem.isEmpty())
        qtArguments.insert(qtArguments.begin() + 1, {platformOption.data(), windowSystem.data()});
    int qtArgc = int(qtArguments.size());
    qtArguments.push_back(nullptr);
    QApplication app(qtArgc, qtArguments.data());
    VLWindowSystem::logNativeWaylandLimits();
    QApplication::setApplicationName(QStringLiteral("Vellicor"));
    QApplication::setQuitOnLastWindowClosed(false);
    VLUserDefaults defaults(VLUserDefaults::standardPath());
    defaults.setArgumentDomain(VLUserDefaults::argumentDomainFromArguments(arguments));

    std::unique_ptr<VLAlerts> alerts;
    if (alertsAnswerThemselves())
        alerts = std::make_unique<VLScriptedAlerts>();
    else
        alerts = std::make_unique<VLQtAlerts>();
    if (!VLCheckSystemVersion(VLSystemVersion(defaults), *alerts)) {
        if (auto* scripted = dynamic_cast<VLScriptedAlerts*>(alerts.get()))
            for (const VLAlertRequest& shown : scripted->alertsShown())
                QTextStream(stderr) << shown.title << ' ' << shown.text << '\n';
        return -1;
    }
    VLForceSingleArrowScrollBars(defaults);

    // One running program: a second start hands its files over (or asks for a reopen).
    const QStringList& files = commandLine.files;
    VLSingleInstance instance;
    if (instance.handOff(files, commandLine.addPaths, commandLine.command))
        return 0;
    // Kept in a file until this run returns from here; one left by an earlier run is its crash
    // report, offered by the preferences controller.
    VLRunLog runLog;
    runLog.begin(QStringLiteral("Vellicor %1 started at %2, process %3")
                     .arg(QStringLiteral(VL_VERSION),
                          QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
                          QString::number(QCoreApplication::applicationPid())));

    VLQtClock clock;
    VLQtMainThread mainThread;
    VLNotificationCenter center;
    VLNotificationCenter distributedCenter;
    VLQtWorkspace workspace;
    const VLPlatform platform{clock,    mainThread, center, distributedCenter,
                              defaults, workspace,  *alerts};

    VLFreedesktopNotifier notifier;
    auto iTunes = std::make_shared<VLEmbeddedPlayer>(platform);
    // The embedded player's notices (from its first play on: no sound, a track skipped), and
    // music added at start (--add, the music folder).
    iTunes->setNoticeHandler([&notifier](const QString& title, const QString& text) {
        notifier.post({title, text});
    });
    VLChooseSound(*iTunes, mainThread, defaults, commandLine.silent);
    // The music folder is read into the library only when the player has none and none is named.
    bool firstStart = !QFileInfo::exists(iTunes->libraryPath());
    if (const QString library = VLLibraryArgument(commandLine, defaults); !library.isEmpty())
        firstStart = !VLOpenLibraryAtLaunch(*iTunes, library) && firstStart;
    try {
        traceStartup("player launch");
        iTunes->launch();
        traceStartup("player running");
        // The browser's first load takes the records of the file the player has just read,
        // instead of reading it a second time, and their album index. The records are made
        // here, at once, where the memory the read has just let go of is at hand; the index on
        // the library worker while this thread builds the interface.
        if (const QString path = iTunes->libraryPath(); QFileInfo(path).isFile()) {
            VLLibraryContents contents;
            iTunes->readLibrary([&contents](const VLEmbeddedLibrary& library) {
                contents = VLPlayerLibraryContents(library);
            });
            traceStartup("browser records");
            VLDataManager::preloadLibrary(
                path, [contents = std::move(contents)] { return contents; },
                defaults.dictionaryForKey(VLMusicFolder::kSettingKey));
        }
        // --play starts the embedded player only when it is the one the program drives.
        if (commandLine.play && VLPlayerChoice::choosesEmbeddedPlayer(defaults))
            startPlaying(*iTunes);
    } catch (const VLScriptingError& error) {
        VLSystemLog(VLFormat(QStringLiteral("Error: %@"), error.description()));
    }

    int status = 0;
    {
        VLApplication application;
        VLPlayerChoice choice(platform, iTunes);
        auto interface = std::make_unique<VLMainInterface>(platform, application, choice.player());
        interface->mainController().desktopNotifier = &notifier;
        // A player followed over MPRIS holds no queue, takes no ratings and plays its own tracks.
        const bool embedded = choice.drivesEmbeddedPlayer();
        interface->mainController().playerOffersJukebox = embedded;
        interface->mainController().playerOffersRatings = embedded;
        interface->mainController().playerSharesLibrary = embedded;
        VLLibraryImportController importer(*iTunes, platform);
        QObject::connect(&interface->addToLibraryItem(), &QAction::triggered,
                         [&importer] { importer.addToLibrary(); });
        VLMainController& controller = interface->mainController();
        instance.listen(
            [&application, &importer, &controller](const VLSingleInstance::Request& request) {
                const QStringList& additions = request.additions;
                if (!additions.isEmpty() && !importer.importPaths(additions))
                    VLLogf(1, QStringLiteral("Not adding %@: music is being added already."),
                           additions.join(QStringLiteral(", ")));
                if (!request.command.isEmpty())
                    controller.runDesktopAction(request.command);
                if (!request.paths.isEmpty())
                    application.openFiles(request.paths);
                else if (additions.isEmpty() && request.command.isEmpty())
                    application.reopen();
            });
        installTerminationHandler(application, &application);
        choice.publish({[&application] { application.reopen(); },
                        [&application] { application.terminate(); },
                        [iTunes](const QString& path) { return iTunes->openFile(path); }});
        std::unique_ptr<StartupTrace> trace;
        if (qEnvironmentVariableIsSet("VL_TRACE_STARTUP") &&
            interface->mainController().imageFlowView)
            trace = std::make_unique<StartupTrace>(interface->mainController().imageFlowView);
        traceStartup("launch sequence");
        application.finishLaunching();
        traceStartup("launched");
#ifdef __GLIBC__
        // The start-up reads free much more than they keep (the browser's read on a thread of its
        // own leaves a whole heap of it): hand the free pages back once the first window is up.
        clock.performAfterDelay(0.5, [] { malloc_trim(0); });
#endif
        importer.importAtStart(firstStart, commandLine.addPaths, [&commandLine, &choice, iTunes] {
            if (commandLine.play && choice.drivesEmbeddedPlayer() &&
                iTunes->playerState() == VLPlayerState::Stopped)
                startPlaying(*iTunes);
        });
        if (!files.isEmpty())
            application.openFiles(files);
        if (!commandLine.command.isEmpty())
            controller.runDesktopAction(commandLine.command);
        status = QApplication::exec();
        trace.reset();
        interface.reset();
    }
    VLDataManager::dropPreload(); // a first load that never came: its index is not left running
    iTunes->quit();
    iTunes->setNoticeHandler({});
    return status;
}
