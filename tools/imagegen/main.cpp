// vl_imagegen: draws every picture of the program.
//   vl_imagegen --out DIR                 writes each picture and its @2x version into DIR
//   vl_imagegen --list                    prints "name width height", one picture a line
//   vl_imagegen --icon-theme DIR          writes the program's icon into the icon-theme folders
//                                         DIR/<n>x<n>/apps/vellicor.png at the usual sizes
//   vl_imagegen --contact-sheet FILE [--only TEXT]
//                                         writes a labelled sheet of the pictures (all, or
//                                         those whose name matches the expression TEXT)
// Runs without a display (QT_QPA_PLATFORM=offscreen is set when no platform is given).

#include "ContactSheet.h"
#include "ImageTable.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

using namespace imagegen;

namespace
{

int writeAll(const QString& dirPath)
{
    QDir dir;
    if (!dir.mkpath(dirPath)) {
        std::fprintf(stderr, "vl_imagegen: cannot create %s\n", qPrintable(dirPath));
        return 1;
    }
    for (const ImageEntry& entry : imageTable()) {
        for (int scale : {1, 2}) {
            const QString name = scale == 1 ? entry.name : retinaName(entry.name);
            const QString path = QDir(dirPath).filePath(name);
            if (!renderImage(entry, scale).save(path, "PNG")) {
                std::fprintf(stderr, "vl_imagegen: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}

// The sizes desktops look for in the hicolor theme.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

int writeIconTheme(const QString& dirPath)
{
    const ImageEntry* icon = nullptr;
    for (const ImageEntry& entry : imageTable())
        if (entry.name == QLatin1String("NSApplicationIcon"))
            icon = &entry;
    if (icon == nullptr)
        return 1;
    for (int size : kIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dirPath).arg(size);
        const QString path = folder + QStringLiteral("/vellicor.png");
        if (!QDir().mkpath(folder) || !renderImageAt(*icon, size).save(path, "PNG")) {
            std::fprintf(stderr, "vl_imagegen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws every picture of Vellicor."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Write the pictures into <dir>."),
                                 QStringLiteral("dir"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List names and sizes."));
    const QCommandLineOption sheet(QStringLiteral("contact-sheet"),
                                   QStringLiteral("Write a contact sheet to <file>."),
                                   QStringLiteral("file"));
    const QCommandLineOption only(
        QStringLiteral("only"),
        QStringLiteral("Sheet only the pictures whose name matches <text>."),
        QStringLiteral("text"));
    const QCommandLineOption iconTheme(
        QStringLiteral("icon-theme"),
        QStringLiteral("Write the program's icon at the icon theme's sizes into <dir>."),
        QStringLiteral("dir"));
    parser.addOptions({out, list, sheet, only, iconTheme});
    parser.process(app);

    if (parser.isSet(list)) {
        QTextStream stdOut(stdout);
        for (const ImageEntry& entry : imageTable())
            stdOut << entry.name << ' ' << entry.width << ' ' << entry.height << '\n';
    }
    if (parser.isSet(out) && writeAll(parser.value(out)) != 0)
        return 1;
    if (parser.isSet(iconTheme) && writeIconTheme(parser.value(iconTheme)) != 0)
        return 1;
    if (parser.isSet(sheet)) {
        std::vector<ImageEntry> chosen;
        for (const ImageEntry& entry : imageTable())
            if (!parser.isSet(only) || entry.name.contains(QRegularExpression(parser.value(only))))
                chosen.push_back(entry);
        if (!contactSheet(chosen).save(parser.value(sheet), "PNG")) {
            std::fprintf(stderr, "vl_imagegen: cannot write %s\n", qPrintable(parser.value(sheet)));
            return 1;
        }
    }
    if (!parser.isSet(list) && !parser.isSet(out) && !parser.isSet(sheet) &&
        !parser.isSet(iconTheme))
        parser.showHelp(2);
    return 0;
}
