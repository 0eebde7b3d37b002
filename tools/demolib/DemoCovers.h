#pragma once

#include <QImage>
#include <QString>

// Draws an album cover: a square of `size` pixels in the album's colour with a pattern chosen by
// `seed` and the album's title and artist. The same arguments give the same picture.
QImage DemoCover(const QString& title, const QString& artist, unsigned colour, int seed,
                 int size = 300);
