/*
 * Reads and writes the desktop files that start programs at log-in. The folder itself is the
 * state: items() reads it afresh on each call, and remove() counts in the same list, so an index
 * holds only until the folder changes. execLine() and execProgram() are a pair: what add()
 * escapes, items() has to undo to get the same path back, since callers compare that path with
 * their own.
 */
#include "VLLoginItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

namespace
{

// The value of `key` in the [Desktop Entry] group of a desktop file's text.
QString entryValue(const QString& text, const QString& key)
{
    bool inEntry = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header switches matching off again, so a key of the same name in an
            // action's group is not taken.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        // Splits at the first "=", so "Exec=env A=1" gives "env A=1". The first match wins, and
        // "Name[de]" does not count as "Name".
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

// A desktop file's string value unescaped: \s, \n, \t, \r and \\.
QString unescapedValue(const QString& value)
{
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        text += next == QLatin1Char('s')   ? QChar(u' ')
                : next == QLatin1Char('n') ? QChar(u'\n')
                : next == QLatin1Char('t') ? QChar(u'\t')
                : next == QLatin1Char('r') ? QChar(u'\r')
                                           : next;
    }
    return text;
}

// The program an Exec line starts: its first argument, unquoted, with "%%" read as "%".
QString execProgram(const QString& exec)
{
    // The string escapes go first and the quoting second, the reverse of execLine(): "/opt/a\\$b"
    // in the file becomes "/opt/a\$b" here and /opt/a$b after the loop.
    const QString line = unescapedValue(exec);
    QString program;
    if (line.startsWith(QLatin1Char('"'))) {
        for (int i = 1; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('\\') && i + 1 < line.size())
                program += line[++i];
            else if (line[i] == QLatin1Char('"'))
                break;
            else
                program += line[i];
        }
    } else {
        // Without quotes the program ends at the first space: "/usr/bin/foo --bar" gives
        // /usr/bin/foo.
        program = line.section(QLatin1Char(' '), 0, 0);
    }
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// An Exec line that starts `path`: the path in double quotes with `"`, `` ` ``, `$` and `\`
// escaped and "%" doubled, all escaped once more as a desktop file's string value.
QString execLine(const QString& path)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Has to come after the quoting, so that the backslashes added there are doubled as well.
    return quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

} // namespace

VLLoginItems::VLLoginItems(QString folder) : mFolder(std::move(folder)) {}

QString VLLoginItems::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

std::vector<VLLoginItems::Item> VLLoginItems::items() const
{
    std::vector<Item> found;
    const QDir dir(mFolder);
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Reads at most 64 KiB, so an oversized file cannot take up memory; keys beyond that are
        // not seen.
        const QString text = QString::fromUtf8(file.read(64 * 1024));
        if (entryValue(text, QStringLiteral("Hidden")) == QLatin1String("true"))
            continue;
        const QString program = execProgram(entryValue(text, QStringLiteral("Exec")));
        if (!program.isEmpty())
            found.push_back({info.filePath(), program});
    }
    return found;
}

void VLLoginItems::add(const QString& path, const QString& name, const QString& comment) const
{
    if (!QDir().mkpath(mFolder))
        throw std::runtime_error("the autostart folder cannot be made");
    // The three values go in with one arg() call, so a "%1" inside a name or path is not taken for
    // a place to fill.
    const QString entry =
        QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nComment=%2\nExec=%3\n"
                       "Icon=vellicor\nTerminal=false\nX-GNOME-Autostart-enabled=true\n")
            .arg(name, comment, execLine(path));
    // /usr/bin/vellicor gives vellicor.desktop, so adding the same program again replaces its
    // entry. Until commit() succeeds, an earlier entry stays as it was.
    QSaveFile file(QDir(mFolder).filePath(QFileInfo(path).fileName() + QStringLiteral(".desktop")));
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("the autostart entry cannot be written");
}

bool VLLoginItems::remove(int index) const
{
    // Files that items() leaves out, such as hidden entries, do not count towards the index.
    const std::vector<Item> current = items();
    if (index < 0 || index >= int(current.size()))
        return false;
    return QFile::remove(current[size_t(index)].entryFile);
}
