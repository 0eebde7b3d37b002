#pragma once

#include "controls/VLAutoresizingView.h"

// The now-playing bar at the bottom of the browser window (32 points tall): a dark brushed
// gradient under the artwork thumbnail, transport, position, ticker, mode and volume controls.
class VLNowPlayingBox : public VLAutoresizingView
{
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    explicit VLNowPlayingBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
