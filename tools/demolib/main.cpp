// vl_demolib: writes the demo library for the embedded player.
//
//   vl_demolib [--data-home DIR] [--config-home DIR] [--force]
//
// The library goes to DIR/Vellicor/ of the data home ($XDG_DATA_HOME, else ~/.local/share) and
// is named in com.apple.iApps.plist of the config home ($XDG_CONFIG_HOME, else ~/.config). An
// existing library file is left alone unless --force is given. Exit status 0 on success.
#include "DemoLibraryWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char** argv)
{
    QString dataHome, configHome;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--data-home") && i + 1 < argc)
            dataHome = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--config-home") && i + 1 < argc)
            configHome = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--force"))
            force = true;
        else {
            std::fprintf(stderr,
                         "usage: vl_demolib [--data-home DIR] [--config-home DIR] [--force]\n");
            return 2;
        }
    }
    // The folders must be absolute and fixed before any standard path is looked up.
    if (!dataHome.isEmpty())
        qputenv("XDG_DATA_HOME", QFileInfo(dataHome).absoluteFilePath().toLocal8Bit());
    if (!configHome.isEmpty())
        qputenv("XDG_CONFIG_HOME", QFileInfo(configHome).absoluteFilePath().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    DemoLibraryWriter writer(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (QFileInfo::exists(writer.libraryPath()) && !force) {
        std::printf("%s exists; nothing written\n", qPrintable(writer.libraryPath()));
        return 0;
    }
    try {
        writer.write();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vl_demolib: %s\n", e.what());
        return 1;
    }
    std::printf("%s: %d tracks\n", qPrintable(writer.libraryPath()), writer.trackCount());
    return 0;
}
