#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh, empty home for one test: HOME and the XDG config, data, cache and runtime folders
// point into a temporary folder that is removed afterwards. The previous values come back when
// the object goes away.
class VLTestHome
{
public:
    VLTestHome();
    ~VLTestHome();
    VLTestHome(const VLTestHome&) = delete;
    VLTestHome& operator=(const VLTestHome&) = delete;

    QString path() const { return mDir.path(); }
    QString configHome() const { return mDir.path() + QStringLiteral("/.config"); }
    QString dataHome() const { return mDir.path() + QStringLiteral("/.local/share"); }
    QString runtimeDir() const { return mDir.path() + QStringLiteral("/run"); }

private:
    QTemporaryDir mDir;
    QByteArray mSaved[5];
};
