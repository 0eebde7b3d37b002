#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

// The launcher's watch: starts the program when a media player appears on the session bus (its
// MPRIS name, org.mpris.MediaPlayer2.*, gets an owner), or at once when one is there already.
// The program's own MPRIS name does not count, and nothing is started while the program runs
// (its single-instance socket answers). Main thread only.
class VLLauncher : public QObject
{
    Q_OBJECT
public:
    VLLauncher(QDBusConnection bus, QString program, QString instanceSocket);

    // Subscribes to the bus's name changes and looks at the names there now. False when the bus
    // cannot be watched.
    bool start();

    // Whether `busName` is a media player that should bring the program up.
    static bool isPlayerName(const QString& busName);

signals:
    // The program was started for the player `busName`.
    void programStarted(const QString& busName);

private slots:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    void playerAppeared(const QString& busName);
    bool programIsRunning() const;

    QDBusConnection mBus;
    QString mProgram;
    QString mInstanceSocket;
};
