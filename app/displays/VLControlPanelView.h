#pragma once

#include <QWidget>

// The desktop-art control panel's content view: a dark translucent rounded panel under the
// transport buttons and the volume slider.
class VLControlPanelView : public QWidget
{
    Q_OBJECT
public:
    explicit VLControlPanelView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
