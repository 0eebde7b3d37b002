/*
 * Checks how VLCommandLine::parse turns a list of words into an action, an error text, flags,
 * paths and files. Each test builds its own argument list with the program name in front, parses
 * it and compares fields of the result, so nothing passes from one test to the next. A table
 * covers the choice of action and the refusals, one long mixed line covers the sorting of words,
 * and the last test ties --command to the names VLPrefsController knows.
 */
#include "core/VLCommandLine.h"
#include "preferences/VLPrefsController.h"

#include <gtest/gtest.h>

namespace
{

using Action = VLCommandLine::Action;

VLCommandLine parse(std::initializer_list<const char*> words)
{
    // The program's name takes the first place, as in argv, so the words under test begin at index
    // 1.
    QStringList arguments{QStringLiteral("vellicor")};
    for (const char* word : words)
        arguments.append(QString::fromUtf8(word));
    return VLCommandLine::parse(arguments);
}

QStringList list(std::initializer_list<const char*> words)
{
    QStringList out;
    for (const char* word : words)
        out.append(QString::fromUtf8(word));
    return out;
}

TEST(VLCommandLine, ParseTable)
{
    struct Case {
        std::initializer_list<const char*> words;
        Action action;
        const char* error;
    };
    // An unknown option wins over --help even when it comes last, and --help wins over --version
    // in either place. An option is refused when the next word is itself an option: "--library
    // --play" has no FILE. A setting differs, as its next word is taken whatever it looks like.
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"--help"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"--play", "--help", "--bogus-flag"},
         Action::Error,
         "vellicor: unknown option --bogus-flag"},
        {{"--version", "--help"}, Action::Help, ""},
        {{"--check-library", "lib.xml"}, Action::CheckLibrary, ""},
        {{"--check-library"}, Action::Error, "vellicor: option --check-library needs a FILE"},
        {{"--library", "--play"}, Action::Error, "vellicor: option --library needs a FILE"},
        {{"--add"}, Action::Error, "vellicor: option --add needs at least one PATH"},
        {{"--add", "-OSDEnabled", "NO"},
         Action::Error,
         "vellicor: option --add needs at least one PATH"},
        {{"-OSDEnabled"}, Action::Error, "vellicor: setting -OSDEnabled needs a value"},
        {{"-OSDEnabled", "--help"}, Action::Run, ""}, // a setting's value is taken as it stands
        {{"-", "--"}, Action::Run, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(list(c.words).join(u' ').toStdString());
        const VLCommandLine line = parse(c.words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error, QString::fromUtf8(c.error));
    }
}

TEST(VLCommandLine, OptionsSettingsAndFilesAreToldApart)
{
    // -SystemVersion swallows 0x1058, so that word is no file. --library takes one path, which
    // leaves b.m4a a file, while --add goes on collecting until -OSDEnabled. After "--" even a
    // word with leading dashes is a file.
    const VLCommandLine line =
        parse({"-SystemVersion", "0x1058", "--play", "--silent", "/music/a.mp3", "--library",
               "/x/Lib.xml", "b.m4a", "--add", "/music/new", "new.flac", "-OSDEnabled", "NO", "--",
               "--odd name"});
    EXPECT_EQ(line.action, Action::Run);
    EXPECT_TRUE(line.play);
    EXPECT_TRUE(line.silent);
    EXPECT_EQ(line.libraryPath, QStringLiteral("/x/Lib.xml"));
    EXPECT_EQ(line.addPaths, list({"/music/new", "new.flac"}));
    EXPECT_EQ(line.files, list({"/music/a.mp3", "b.m4a", "--odd name"}));
    EXPECT_TRUE(line.checkLibraryPath.isEmpty());
}

TEST(VLCommandLine, CommandTakesEveryHotKeyActionAndShowBrowser)
{
    QStringList names = VLPrefsController::hotKeyNames();
    // Guards the loop below: an empty list of names would leave ShowBrowser as the one command
    // tried.
    ASSERT_EQ(names.size(), 14);
    names << QStringLiteral("ShowBrowser");
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const VLCommandLine line =
            VLCommandLine::parse({QStringLiteral("vellicor"), QStringLiteral("--command"), name});
        EXPECT_EQ(line.action, Action::Run);
        EXPECT_EQ(line.command, name);
    }
    // Names of nothing the user can bind, wrong case, none at all: refused with the list.
    for (const char* wrong : {"playpause", "StopNoShow", "Bogus", "--play"}) {
        SCOPED_TRACE(wrong);
        const VLCommandLine line = parse({"--command", wrong});
        EXPECT_EQ(line.action, Action::Error);
        EXPECT_TRUE(line.error.startsWith(QStringLiteral("vellicor: option --command needs one of "
                                                         "Vellicor, PlayPause, NextTrack,")))
            << line.error.toStdString();
        EXPECT_TRUE(line.error.endsWith(QStringLiteral("RatingDown, ShowBrowser")));
    }
    EXPECT_EQ(parse({"--command"}).action, Action::Error);
}

} // namespace
