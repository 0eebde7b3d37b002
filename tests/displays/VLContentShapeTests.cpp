// What a display window drawn without a compositor keeps of itself: the pixels it draws, from
// VLContentShape::kDrawnAlpha on. (The shape on a real X server: tests/e2e/vellicor_desk_shape.sh.)
#include "displays/VLContentShape.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(ContentShape, KeepsWhatIsDrawnAndLeavesTheClearAndTheFaintParts)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(2, 3, 10, 5), QColor(200, 30, 30));        // the cover
    painter.fillRect(QRect(20, 3, 4, 4), QColor(255, 255, 255, 200)); // a soft edge
    painter.fillRect(QRect(30, 20, 6, 6), QColor(255, 255, 255, 20)); // a faint trace
    painter.fillRect(QRect(2, 20, 1, 1), QColor(0, 0, 0, VLContentShape::kDrawnAlpha)); // the edge
    painter.end();

    const QRegion drawn = VLContentShape::drawnRegion(image);
    const QRegion expected = QRegion(2, 3, 10, 5) + QRegion(20, 3, 4, 4) + QRegion(2, 20, 1, 1);
    EXPECT_TRUE(drawn.xored(expected).isEmpty()) << "drawn " << drawn.rectCount() << " rects";
}
