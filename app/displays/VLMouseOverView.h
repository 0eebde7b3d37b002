#pragma once

#include <QWidget>

// The status item's pop-up content: a dark rounded panel under the artwork, the song and artist
// texts, the rating, and the transport, mode, mute and volume controls that the interface
// builder places on it.
class VLMouseOverView : public QWidget
{
    Q_OBJECT
public:
    explicit VLMouseOverView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
