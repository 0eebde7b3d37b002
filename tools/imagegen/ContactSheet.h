#pragma once

#include "ImageTable.h"

#include <QImage>

namespace imagegen
{

// A labelled grid of pictures, drawn twice: over mid-grey and over a dark background.
// Small pictures are shown magnified (drawn at that scale, not resampled); the label gives
// the name and the logical size.
QImage contactSheet(const std::vector<ImageEntry>& specs);

} // namespace imagegen
