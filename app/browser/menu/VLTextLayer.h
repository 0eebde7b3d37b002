#pragma once

#include "VLLayer.h"

#include <QFont>

// A layer that draws one line of text, cut at its end when the layer is narrower than the text,
// left or right aligned. Its preferred size is the text's.
class VLTextLayer : public VLLayer
{
public:
    // A text layer in the overlay's font ("Lucida Grande" bold, 28 points unless given).
    static std::unique_ptr<VLTextLayer> layerWithText(const QString& text, double fontSize = 28);

    QString string;
    QFont font;
    QColor foregroundColor = Qt::white;
    Qt::Alignment alignment = Qt::AlignLeft;

    QSizeF preferredFrameSize() const override;

protected:
    void drawInContext(QPainter& painter) const override;
};
