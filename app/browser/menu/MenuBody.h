#pragma once

#include "VLLayer.h"

#include <optional>

class QPainterPath;

// The body of the track overlay: it fills the page and holds the highlight behind the rows. It
// draws nothing itself; its colours (none set by the program) serve the highlight.
class MenuBody : public VLLayer
{
public:
    std::optional<QColor> bgColor;
    std::optional<QColor> fgColor;

    // The highlight's outline within `rect`: a rectangle inset by 10 with corners of radius
    // min(20, (height - 20) / 2), built as a left and a right half.
    static void addRectToContext(const QRectF& rect, QPainterPath& path);
};
