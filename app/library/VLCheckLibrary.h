#pragma once

#include <QString>
#include <QTextStream>

// Loads the library file at `path` as the program does (the same reader, playlist selection and
// album index) and prints a short summary to `out`: tracks, offered playlists, albums, streams,
// tracks without a location and the load time. Returns 0; on a file it cannot use, prints the
// error the program would log and returns 1. Runs on the calling thread and opens no window.
int VLCheckLibrary(const QString& path, QTextStream& out);
