#pragma once

#include <QLabel>

class VLNotificationCenter;

// The artwork in the status item's pop-up: a click on it toggles the browser window (posts
// "HotKey" with "Vellicor"), even while the pop-up is not the active window. Main thread only.
class VLMouseOverImageView : public QLabel
{
    Q_OBJECT
public:
    VLMouseOverImageView(VLNotificationCenter& center, QWidget* parent = nullptr);

    // A click acts even while the pop-up is not the active window.
    bool acceptsFirstMouse() const { return true; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    VLNotificationCenter& mCenter;
};
