#pragma once

#include "Drawers.h"

#include <QImage>
#include <QString>
#include <vector>

namespace imagegen
{

// One picture of the program: its resource name, logical size and how to draw it.
struct ImageEntry {
    QString name;
    int width;
    int height;
    DrawFn draw;
    Glyph glyph;
    int variant;
};

// Every picture, in ImageTable.def order.
const std::vector<ImageEntry>& imageTable();

// The picture drawn at scale 1 or 2 (pixels = logical size x scale).
QImage renderImage(const ImageEntry& entry, int scale);
// The picture drawn into a square of `pixels` on each side (for the icon theme's sizes).
QImage renderImageAt(const ImageEntry& entry, int pixels);

// The file name of the scale-2 version: "name@2x.png" (or "name@2x" without an extension).
QString retinaName(const QString& name);

} // namespace imagegen
