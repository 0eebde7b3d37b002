#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

// One running program per user. The first start listens on a local socket in the user's runtime
// folder (readable by the user only); a later start hands its file arguments and the paths it
// was asked to add to the library and the command it was given (a desktop file's action) over, or
// asks the running one to reopen when it has none of them, and exits.
class VLSingleInstance : public QObject
{
    Q_OBJECT
public:
    // What a later start asks for. `paths`: files to open; `additions`: files and folders to add
    // to the library; `command`: a command name to run. All empty: reopen.
    struct Request {
        QStringList paths;
        QStringList additions;
        QString command;
    };
    using Handler = std::function<void(const Request& request)>;

    // $XDG_RUNTIME_DIR/vellicor.socket (the temporary folder when there is no runtime folder).
    static QString defaultSocketPath();

    explicit VLSingleInstance(QString socketPath = defaultSocketPath());
    ~VLSingleInstance() override;

    // Hands `paths` and `additions` (made absolute) and `command` to a running program. True
    // when one took them: this start should exit.
    bool handOff(const QStringList& paths, const QStringList& additions = {},
                 const QString& command = {});
    // Becomes the running program: later starts reach `handler` on the main thread. False when
    // the socket cannot be made.
    bool listen(Handler handler);

private:
    void readRequest();

    QString mSocketPath;
    Handler mHandler;
    std::unique_ptr<QLocalServer> mServer;
};
