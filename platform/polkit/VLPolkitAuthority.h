#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

// The privileged-command runner: asks polkit, through the desktop's authentication agent,
// whether the user may do an administrator's action. Fails closed: with no polkit on the system
// bus, no agent to ask, an unknown action or any error, the answer is not authorized.
// Main thread only; the answer comes later on the main loop.
class VLPolkitAuthority : public QObject
{
    Q_OBJECT
public:
    enum class Answer { authorized, notAuthorized, unavailable };
    // `reason` explains an unavailable answer (for the status line and the log).
    using Reply = std::function<void(Answer answer, const QString& reason)>;

    // The action that unlocks the Last.fm credentials (installed with the program as
    // org.vellicor.Vellicor.policy).
    static QString unlockCredentialsAction()
    {
        return QStringLiteral("org.vellicor.Vellicor.unlock-credentials");
    }

    explicit VLPolkitAuthority(QDBusConnection systemBus = QDBusConnection::systemBus(),
                               QObject* parent = nullptr);

    // Checks `action` for this process, letting the agent ask for a password. `reply` is called
    // once, unless this object goes away first.
    void authenticate(const QString& action, Reply reply);

private:
    QDBusConnection mBus;
};
