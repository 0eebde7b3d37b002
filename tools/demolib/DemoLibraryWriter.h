#pragma once

#include <QString>

// Writes the demo library under a data home: the media files and covers under
// "<data>/Vellicor/Demo Music" and "<data>/Vellicor/Demo Podcasts", the library file
// "<data>/Vellicor/iTunes Music Library.xml", and names it in the recent-libraries list of the
// config home (taken from XDG_CONFIG_HOME). The same data home gives the same files.
class DemoLibraryWriter
{
public:
    explicit DemoLibraryWriter(QString dataHome);

    // Throws std::runtime_error naming what could not be written.
    void write();

    QString libraryPath() const;
    int trackCount() const { return mTracks; }

private:
    QString mDataHome;
    int mTracks = 0;
};
