#pragma once

#include <QWidget>

// The common ground of the program's floating displays (bezel, floater, desktop art, its text
// window and control panel): a frameless, translucent top-level window that never takes the
// keyboard focus and shows without activating. `clickThrough` lets mouse clicks fall through to
// what lies below; `level` places it above ordinary windows (Above) or on the desktop (Desktop).
// Main thread only.
class VLDisplayWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Level { Desktop, Above };

    VLDisplayWindow(const QRect& contentRect, Level level, bool clickThrough,
                    QWidget* parent = nullptr);

    // Shown; a desktop-level window goes to the back of the stack, an Above window to the top of
    // the windows below its level.
    void orderBackWindow();
    void orderOutWindow();
    // Switches click-through on or off without hiding the window.
    void setIgnoresMouseEvents(bool ignores);
    bool ignoresMouseEvents() const { return mIgnoresMouse; }
    bool canBecomeKeyWindow() const { return false; }
    Level level() const { return mLevel; }

    // The window's opacity, 0 to 1, as last set (exact, unlike the window system's 8-bit value).
    // Pushed to the window system at once, so that a blocking fade shows on screen.
    void setAlphaValue(double alpha);
    double alphaValue() const { return mAlpha; }

    // Redraws the window now, not at the next turn of the event loop.
    void display();

protected:
    // Makes the window an override-redirect window on X11: the window manager neither places,
    // decorates nor focuses it, and it shows on every desktop. Call before the window is shown.
    void bypassWindowManager();

private:
    Level mLevel;
    bool mIgnoresMouse;
    double mAlpha = 1.0;
};
