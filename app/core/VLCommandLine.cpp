/*
 * Turns the argument list into one VLCommandLine in a single pass from left to right. An option
 * sets a field or also consumes arguments after it by advancing the index, and the first argument
 * that cannot be taken ends the pass with an Error result. The requests for help, version and
 * library check are only noted in the loop and ranked after it. commands() serves both the check
 * of --command and its error message.
 */
#include "VLCommandLine.h"

#include "preferences/VLPrefsController.h"

#include <plaudex/Plaudex.h>

namespace
{

// Needs a character after the dashes: a bare "--" is the end marker, not an option.
bool isOption(const QString& argument)
{
    return argument.startsWith(QLatin1String("--")) && argument.size() > 2;
}

// A lone "-" is no setting, so parse puts it among the files.
bool isSetting(const QString& argument)
{
    return argument.size() > 1 && argument[0] == u'-' && argument[1] != u'-';
}

// Starts from a new object, so files, paths and flags read before the error are dropped.
VLCommandLine failure(const QString& message)
{
    VLCommandLine line;
    line.action = VLCommandLine::Action::Error;
    line.error = QStringLiteral("vellicor: ") + message;
    return line;
}

} // namespace

VLCommandLine VLCommandLine::parse(const QStringList& arguments)
{
    VLCommandLine line;
    bool help = false, version = false, check = false;
    // Index 0 is the program's own name; a list with nothing after it gives a plain Run.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // What follows is not looked at again: "a -- --play" gives the files a and --play, and
        // play stays false.
        if (argument == QLatin1String("--")) {
            line.files += arguments.mid(i + 1);
            break;
        }
        if (argument == QLatin1String("--help")) {
            help = true;
        } else if (argument == QLatin1String("--version")) {
            version = true;
        } else if (argument == QLatin1String("--play")) {
            line.play = true;
        } else if (argument == QLatin1String("--silent")) {
            line.silent = true;
        } else if (argument == QLatin1String("--check-library") ||
                   argument == QLatin1String("--library")) {
            // "--library --play" fails here instead of taking --play as the file name. A value
            // with a single dash is accepted.
            if (!hasValue || isOption(arguments[i + 1]))
                return failure(QStringLiteral("option %1 needs a FILE").arg(argument));
            // One branch serves both options, and the flag picks the field. Given twice, an option
            // keeps its last path.
            const bool isCheck = argument == QLatin1String("--check-library");
            (isCheck ? line.checkLibraryPath : line.libraryPath) = arguments[++i];
            // Once set it stays set, so a later --library does not undo an earlier
            // --check-library.
            check = check || isCheck;
        } else if (argument == QLatin1String("--command")) {
            // The name must match exactly, case included: showbrowser is refused.
            if (!hasValue || !commands().contains(arguments[i + 1]))
                return failure(QStringLiteral("option --command needs one of %1")
                                   .arg(commands().join(QStringLiteral(", "))));
            line.command = arguments[++i];
        } else if (argument == QLatin1String("--add")) {
            const qsizetype first = i + 1;
            // Stops at the next argument with a leading dash: "--add a b --play c" adds a and b,
            // while c becomes a file. A path that itself starts with a dash can be given as
            // ./-name.
            while (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-'))
                line.addPaths.append(arguments[++i]);
            if (i + 1 == first)
                return failure(QStringLiteral("option --add needs at least one PATH"));
        } else if (isOption(argument)) {
            return failure(QStringLiteral("unknown option %1").arg(argument));
        } else if (isSetting(argument)) {
            if (!hasValue)
                return failure(QStringLiteral("setting %1 needs a value").arg(argument));
            // The pair is only stepped over, so that the value is not taken for a file. The value
            // may start with a dash itself, as in "-Key -5".
            ++i;
        } else {
            line.files.append(argument);
        }
    }
    // The order on the command line does not matter: help wins over version, and version over the
    // check. An error wins over all three, because it has already returned from the loop: "--help
    // --bogus" gives Error.
    if (help)
        line.action = Action::Help;
    else if (version)
        line.action = Action::Version;
    else if (check)
        line.action = Action::CheckLibrary;
    return line;
}

// The names under --command are written out by hand and do not follow commands(), so a change to
// that list has to be made here too.
QString VLCommandLine::usage()
{
    return QStringLiteral(
        "Usage: vellicor [OPTION]... [-Key value]... [FILE]...\n"
        "       vellicor --check-library FILE\n"
        "\n"
        "A desktop companion for your music player: it controls the player from the tray,\n"
        "browses the library by album cover, shows what plays on the desktop, keeps a jukebox\n"
        "queue and scrobbles to Last.fm. FILEs are handed to the player; when Vellicor is\n"
        "already running, they go to the running program.\n"
        "\n"
        "Options:\n"
        "  --play                 start playing the library once the program is up\n"
        "  --library FILE         make FILE (an iTunes-style XML library) the player's library\n"
        "  --add PATH...          add music files and folders to the player's library\n"
        "  --silent               play without sound: the position runs on the clock\n"
        "  --command NAME         have the running program (or this one, once it is up) run\n"
        "                         the hot-key action NAME (Vellicor, PlayPause, NextTrack,\n"
        "                         PrevTrack, VolumeUp, VolumeDown, Mute, iTunes, Info,\n"
        "                         Shuffle, Repeat, Stop, RatingUp, RatingDown) or ShowBrowser\n"
        "  --check-library FILE   load FILE as the program would, print what it holds, and exit\n"
        "  --help                 show this help and exit\n"
        "  --version              show the versions of Vellicor and Plaudex and exit\n"
        "  --                     end of options: every argument after it is a FILE\n"
        "\n"
        "Settings:\n"
        "  -Key value             use value for the setting Key for this run only, for example\n"
        "                         -OSDEnabled NO; every setting is listed in vellicor(1) and in\n"
        "                         the Settings table of the README\n");
}

QString VLCommandLine::versionText()
{
    // VL_VERSION must expand to a string literal, as QStringLiteral takes nothing else.
    return QStringLiteral("vellicor %1\nPlaudex %2\n")
        .arg(QStringLiteral(VL_VERSION), QString::fromStdString(Plaudex::libraryVersion()));
}

const QStringList& VLCommandLine::commands()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. "ShowBrowser" is appended to a copy, which leaves the hot-key list as it was.
    static const QStringList names = QStringList(VLPrefsController::hotKeyNames())
                                     << QStringLiteral("ShowBrowser");
    return names;
}

QString VLCommandLine::usageHint()
{
    return QStringLiteral("Try 'vellicor --help' for more information.");
}
