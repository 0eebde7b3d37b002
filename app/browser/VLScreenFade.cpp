/*
 * Creates one black window per screen in the constructor, all at opacity zero, then moves their
 * opacities together while blocking the caller. The fade to black shows the windows on its first
 * mark, and the fade back starts from full black and hides them at its end, so the second is meant
 * to follow the first on the same object.
 */
#include "VLScreenFade.h"

#include "application/VLModalSession.h"
#include "desktop/VLWindowSystem.h"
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
        VLWindowSystem::setWindowOpacity(cover.get(), 0.0);
        mCovers.push_back(std::move(cover));
    }
}

VLScreenFade::~VLScreenFade() = default;

void VLScreenFade::run(bool toBlack)
{
    // Without window opacity a cover would be a black screen: the change comes without a fade.
    if (!VLWindowSystem::hasWindowOpacity())
        return;
    const VLModalSession blocking;
    // Marks 0 to 20 set 21 opacities with 20 waits of 0.025 seconds between them, so the last one
    // lands on exactly 1.0 or 0.0.
    for (int i = 0; i <= kMarks; ++i) {
        const double p = double(i) / kMarks;
        for (const auto& cover : mCovers) {
            VLWindowSystem::setWindowOpacity(cover.get(), toBlack ? p : 1.0 - p);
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
