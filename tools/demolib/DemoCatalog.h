#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The demo library's albums, invented for it: a dozen albums by a handful of artists, one of
// them a compilation.
struct DemoAlbum {
    QString artist; // the album artist ("Various Artists" for the compilation)
    QString title;
    QString genre;
    int year;
    bool compilation;
    QStringList tracks;  // titles
    QStringList artists; // per track for the compilation, else empty
    unsigned colour;     // the cover's base colour, 0xRRGGBB
};

const std::vector<DemoAlbum>& DemoAlbums();
