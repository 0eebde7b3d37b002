#pragma once

#include <QWidget>

// The bezel's content view: clears itself and fills a rounded rectangle (corner radius 25) in
// translucent black; the image view and the level bar lie on it. Main thread only.
class VLBezelView : public QWidget
{
    Q_OBJECT
public:
    explicit VLBezelView(QWidget* parent = nullptr);

    static constexpr double kCornerRadius = 25.0;
    // Dark enough that the white symbols stand out over light windows.
    static constexpr double kFillAlpha = 0.5;

protected:
    void paintEvent(QPaintEvent* event) override;
};
