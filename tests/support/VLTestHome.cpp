/*
 * Points five environment variables into the temporary folder and restores them on destruction.
 * The variable names, the new values and the saved values share one index, so their order must
 * stay the same.
 */
#include "VLTestHome.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

namespace
{
const char* const kVariables[5] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                   "XDG_RUNTIME_DIR"};
}

VLTestHome::VLTestHome()
{
    for (int i = 0; i < 5; ++i)
        mSaved[i] = qgetenv(kVariables[i]);
    const QString values[5] = {path(), configHome(), dataHome(), path() + QStringLiteral("/.cache"),
                               runtimeDir()};
    for (int i = 0; i < 5; ++i) {
        QDir().mkpath(values[i]);
        qputenv(kVariables[i], values[i].toUtf8());
    }
    // The XDG rules want the runtime folder open to its owner alone (mode 0700).
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

VLTestHome::~VLTestHome()
{
    for (int i = 0; i < 5; ++i) {
        // A null array marks a variable that was not set before, so it is removed again instead of
        // being left empty.
        if (mSaved[i].isNull())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], mSaved[i]);
    }
}
