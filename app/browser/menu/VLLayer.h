#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <vector>

class QPainter;
class MenuLayoutManager;

// A retained drawing layer of the track overlay: a frame in its superlayer's coordinates (origin
// at the top left), an optional background, owned sublayers drawn over it in order, values under
// keys, and an optional layout manager that places the sublayers. A scrolling layer shifts its
// sublayers by its scroll offset and clips them. Main thread only.
class VLLayer
{
public:
    VLLayer() = default;
    virtual ~VLLayer();
    VLLayer(const VLLayer&) = delete;
    VLLayer& operator=(const VLLayer&) = delete;

    QString name;
    QRectF frame;
    QColor backgroundColor; // invalid: none
    bool masksToBounds = false;
    QPointF scrollOffset; // moves the sublayers up (and left) by this much
    MenuLayoutManager* layoutManager = nullptr;

    QRectF bounds() const { return QRectF(QPointF(0, 0), frame.size()); }
    VLLayer* superlayer() const { return mSuperlayer; }
    const std::vector<std::unique_ptr<VLLayer>>& sublayers() const { return mSublayers; }
    VLLayer* addSublayer(std::unique_ptr<VLLayer> layer);
    VLLayer* insertSublayer(std::unique_ptr<VLLayer> layer, std::size_t index);
    // Takes the layer out of its superlayer; the caller owns it then.
    std::unique_ptr<VLLayer> removeFromSuperlayer();
    void removeAllSublayers();

    QVariant value(const QString& key) const { return mValues.value(key); }
    void setValue(const QString& key, const QVariant& value);

    // The size the layer would like: its layout manager's answer, else its frame's size.
    virtual QSizeF preferredFrameSize() const;
    // Places the sublayers (the layout manager's work), then theirs.
    virtual void layoutSublayers();
    void layoutIfNeeded();

    // `rect` in this layer's coordinates, in `other`'s (both in one tree).
    QRectF convertRectToLayer(const QRectF& rect, const VLLayer* other) const;
    // The deepest layer at `point` (in the superlayer's coordinates), or none.
    VLLayer* hitTest(const QPointF& point);

    // Draws the layer and its sublayers with the painter at the superlayer's origin.
    void render(QPainter& painter) const;

protected:
    virtual void drawInContext(QPainter&) const {}

private:
    // The layer's origin in the root layer's coordinates.
    QPointF originInRoot() const;

    VLLayer* mSuperlayer = nullptr;
    std::vector<std::unique_ptr<VLLayer>> mSublayers;
    QVariantMap mValues;
};
