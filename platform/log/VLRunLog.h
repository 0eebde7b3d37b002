#pragma once

#include <QString>

// Also appends every line the log writes to the file at `path`, flushed line by line so that the
// lines of a run that ends abnormally are kept; an empty path stops it. Past 1 MB the file starts
// over with the recent lines. Returns false when the file cannot be opened (lines then go only to
// the system log). Any thread.
bool VLSetLogFile(const QString& path);

// The log of the running program kept in a file, so that the lines of a run that crashed or was
// killed outlive it. While the program runs, its log lines go to "running.log" in its data folder;
// a normal quit removes that file, and so does exit() (the end Qt makes when the display goes
// away with the session). A "running.log" found at the start is what an earlier run left
// when it ended abnormally: it is kept as "crashed.log" (replacing an older one), which the
// feedback reporter offers to the user. Main thread only.
class VLRunLog
{
public:
    // `folder`: where the two files are; by default $XDG_DATA_HOME/Vellicor.
    explicit VLRunLog(QString folder = standardFolder());
    // Ends the run as a normal quit does (end()).
    ~VLRunLog();
    VLRunLog(const VLRunLog&) = delete;
    VLRunLog& operator=(const VLRunLog&) = delete;

    static QString standardFolder();
    // The log an earlier run left when it ended abnormally, in `folder`.
    static QString crashedLogPath(const QString& folder = standardFolder());

    // Keeps the log an earlier run left behind as the crashed log, then starts this run's log
    // with the line `firstLine`. Returns whether an earlier run had ended abnormally. A folder
    // that cannot be written leaves the log in the system log only.
    bool begin(const QString& firstLine);
    // Stops writing the file and removes it: the run ended normally.
    void end();

    QString runningLogPath() const;

private:
    QString mFolder;
    bool mRunning = false;
};
