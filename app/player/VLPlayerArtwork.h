#pragma once

#include <QImage>

// One artwork of a track: its picture as the player hands it out.
struct VLPlayerArtwork {
    QImage data;
};
