#pragma once

#include <QImage>
#include <QSize>

// A new image of the image's width w and height h + r, r = h x fraction: the image on top and
// below it its mirror image, seen through a vertical gradient from white at 50 % opacity (next
// to the image) to fully clear. Any thread.
QImage appendReflectionToImage(const QImage& image, double fraction);

// The image scaled to `size` (aspect ratio kept, centred on a clear background), antialiased.
// Any thread.
QImage thumbnailWithSize(const QImage& image, QSize size);

// The program icon with `artwork` drawn as a 96 x 96 thumbnail at (17, 9) from its bottom-left
// corner and `gloss` laid over the whole icon. Any thread.
QImage composedApplicationIcon(const QImage& applicationIcon, const QImage& artwork,
                               const QImage& gloss);
