#include "VLScreenFade.h"

#include "application/VLModalSession.h"
#include "time/VLClock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

VLScreenFade::VLScreenFade(VLClock& clock) : mClock(clock)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        auto cover = std::make_unique<QWidget>(
            nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        cover->setAttribute(Qt::WA_ShowWithoutActivating);
        cover->setStyleSheet(QStringLiteral("background: black;"));
        cover->setGeometry(screen->geometry());
        cover->setWindowOpacity(0.0);
        mCovers.push_back(std::move(cover));
    }
}

VLScreenFade::~VLScreenFade() = default;

void VLScreenFade::run(bool toBlack)
{
    const VLModalSession blocking;
    for (int i = 0; i <= kMarks; ++i) {
        const double p = double(i) / kMarks;
        for (const auto& cover : mCovers) {
            cover->setWindowOpacity(toBlack ? p : 1.0 - p);
            if (toBlack && i == 0)
                cover->show();
            cover->raise();
        }
        if (i < kMarks)
            mClock.blockFor(kDuration / kMarks);
    }
    if (!toBlack)
        for (const auto& cover : mCovers)
            cover->hide();
}
