#pragma once

#include <QRect>
#include <QString>

class QPainter;

// Drawing helpers shared by the skinned controls. Images are the program's resources by name.
namespace VLSkinPainter
{
// A horizontal three-part bar: the left cap and the right cap at their own widths, the middle
// image stretched between them, all stretched to the height of `rect`.
void drawThreePartBar(QPainter& painter, const QRect& rect, const QString& leftCap,
                      const QString& middle, const QString& rightCap);
// The image centred in `rect` at its own size (scaled down to fit when it is larger).
void drawCentered(QPainter& painter, const QRect& rect, const QString& image);
} // namespace VLSkinPainter
