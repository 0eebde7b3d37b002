#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

// One running program per user. The first start listens on a local socket in the user's runtime
// folder (readable by the user only); a later start hands its file arguments and the paths it
// was asked to add to the library over (or asks the running one to reopen when it has none) and
// exits.
class VLSingleInstance : public QObject
{
    Q_OBJECT
public:
    // `paths`: files to open; `additions`: files and folders to add to the library. Both empty:
    // reopen.
    using Handler = std::function<void(const QStringList& paths, const QStringList& additions)>;

    // $XDG_RUNTIME_DIR/vellicor.socket (the temporary folder when there is no runtime folder).
    static QString defaultSocketPath();

    explicit VLSingleInstance(QString socketPath = defaultSocketPath());
    ~VLSingleInstance() override;

    // Hands `paths` and `additions` (made absolute) to a running program. True when one took
    // them: this start should exit.
    bool handOff(const QStringList& paths, const QStringList& additions = {});
    // Becomes the running program: later starts reach `handler` on the main thread. False when
    // the socket cannot be made.
    bool listen(Handler handler);

private:
    void readRequest();

    QString mSocketPath;
    Handler mHandler;
    std::unique_ptr<QLocalServer> mServer;
};
