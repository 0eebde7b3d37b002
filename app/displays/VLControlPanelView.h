#pragma once

#include <QWidget>

class VLDeskController;

// The desktop-art control panel's content view: a dark translucent rounded panel under the
// transport buttons and the volume slider. In the control panel window it tells the panel when
// the mouse enters and leaves (elsewhere, as the floater's backdrop, it only draws). Main thread.
class VLControlPanelView : public QWidget
{
    Q_OBJECT
public:
    explicit VLControlPanelView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    VLDeskController* panel() const;
};
