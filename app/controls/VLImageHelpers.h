#pragma once

#include <QImage>
#include <QSize>

// A new image of the image's width w and height h + h * fraction: the image on top and below it
// its mirror image, seen through a vertical gradient from white at 50 % opacity (next to the
// image) to fully clear. Any thread.
QImage VLAppendReflectionToImage(const QImage& image, double fraction);

// The image scaled to `size` (keeping its proportions, centred, on a clear background),
// smoothly. Any thread.
QImage VLThumbnail(const QImage& image, const QSize& size);
