#pragma once

#include <QAbstractButton>

// The mute button: "maxVolumeIcon.png" when not muted (unchecked), "minVolumeIcon.png" when
// muted (checked), their "Highlighted" forms while the mouse is over it. Main thread only.
class VLMuteButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit VLMuteButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(18, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool mHovered = false;
};
