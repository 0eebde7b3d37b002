#pragma once

#include <QString>
#include <QStringList>

// The program's command line, read once by the process entry before anything else starts.
//
// Options take two dashes. A single dash followed by a key is a setting of the argument domain for
// this run (`-OSDEnabled NO`) and always takes the next argument as its value. Everything else,
// and everything after `--`, is a file handed to the player.
class VLCommandLine
{
public:
    enum class Action {
        Run,          // start the program
        Help,         // print `usage()` and exit 0
        Version,      // print `versionText()` and exit 0
        CheckLibrary, // load `checkLibraryPath`, print what was found and exit
        Error,        // print `error` and the usage hint to standard error, exit 2
    };

    // Never throws; a command line it cannot take gives Action::Error with a one-line message.
    static VLCommandLine parse(const QStringList& arguments);

    // The full usage text of `--help` (ends with a newline).
    static QString usage();
    // The program's and Plaudex's versions (ends with a newline).
    static QString versionText();
    // The one line that follows an error: where to find the usage.
    static QString usageHint();
    // The command names --command takes.
    static const QStringList& commands();

    Action action = Action::Run;
    QString error;
    QString checkLibraryPath;
    QString libraryPath;
    QStringList addPaths;
    QStringList files;
    // A command for the running program: a hot key's name or "ShowBrowser" (one of
    // `commands()`); empty when none was given.
    QString command;
    bool play = false;
    bool silent = false;
};
