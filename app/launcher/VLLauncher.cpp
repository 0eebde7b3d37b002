/*
 * Watches the session bus for media players and starts the program for them. start subscribes to
 * owner changes, then checks the names already present; both ways lead to playerAppeared, which
 * starts the program unless its instance socket answers.
 */
#include "VLLauncher.h"

#include <QDBusConnectionInterface>
#include <QLocalSocket>
#include <QProcess>
#include <QTextStream>

namespace
{

const QString kPlayerPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
// The program publishes its embedded player under this prefix itself.
const QString kOwnPrefix = QStringLiteral("org.mpris.MediaPlayer2.vellicor");

} // namespace

VLLauncher::VLLauncher(QDBusConnection bus, QString program, QString instanceSocket)
    : mBus(std::move(bus)), mProgram(std::move(program)), mInstanceSocket(std::move(instanceSocket))
{
}

bool VLLauncher::isPlayerName(const QString& busName)
{
    // The bare prefix is no player. The program's own names are refused in any case and with any
    // suffix, such as "org.mpris.MediaPlayer2.Vellicor.x".
    return busName.startsWith(kPlayerPrefix) && busName.size() > kPlayerPrefix.size() &&
           !busName.startsWith(kOwnPrefix, Qt::CaseInsensitive);
}

bool VLLauncher::start()
{
    if (!mBus.isConnected())
        return false;
    // Subscribing comes before listing, so a player that appears in between is not missed.
    const bool watching = mBus.connect(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
        SLOT(nameOwnerChanged(QString, QString, QString)));
    if (!watching)
        return false;
    const QStringList names = mBus.interface()->registeredServiceNames().value();
    for (const QString& name : names) {
        if (isPlayerName(name)) {
            playerAppeared(name);
            // One player is enough to start the program.
            break;
        }
    }
    return true;
}

void VLLauncher::nameOwnerChanged(const QString& name, const QString& oldOwner,
                                  const QString& newOwner)
{
    // Only a name that had no owner counts; a handover from one owner to another or a player's
    // exit does not.
    if (oldOwner.isEmpty() && !newOwner.isEmpty() && isPlayerName(name))
        playerAppeared(name);
}

void VLLauncher::playerAppeared(const QString& busName)
{
    if (programIsRunning())
        return;
    QTextStream(stderr) << "vellicor-launcher: " << busName << " appeared; starting " << mProgram
                        << '\n';
    if (QProcess::startDetached(mProgram, {}))
        emit programStarted(busName);
    else
        QTextStream(stderr) << "vellicor-launcher: " << mProgram << " could not be started\n";
}

bool VLLauncher::programIsRunning() const
{
    // A connection that sends nothing is no request: the running program ignores it.
    QLocalSocket socket;
    socket.connectToServer(mInstanceSocket);
    // Blocks for at most one second.
    const bool running = socket.waitForConnected(1000);
    socket.abort();
    return running;
}
