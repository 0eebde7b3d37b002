#pragma once

class VLRemoteSource;

// The buttons of the remote as the event source reports them; a held button reports its code
// plus VLRemoteHeld.
namespace VLRemoteButton
{
enum Code : int { Up = 1, Down = 2, Left = 3, Right = 4, Center = 5, Menu = 6, PlayPause = 7 };
constexpr int Held = 0x10000;
} // namespace VLRemoteButton

// Receives the buttons of a remote event source, on the main thread.
class VLRemoteSourceDelegate
{
public:
    virtual ~VLRemoteSourceDelegate() = default;
    // A press or release of `code`; every press is followed by its release.
    virtual void remoteButton(VLRemoteSource& source, int code, bool pressed) = 0;
};

// A source of remote-control buttons. Main thread only.
class VLRemoteSource
{
public:
    enum Mode {
        ExclusiveMode = 2,          // the receiver is taken from every other program
        ExclusiveAutomaticMode = 3, // as exclusive, giving it back while the program is inactive
    };

    virtual ~VLRemoteSource() = default;

    virtual void setDelegate(VLRemoteSourceDelegate* delegate) = 0;
    virtual bool isListening() const = 0;
    // Starts delivering buttons; false when no receiver could be taken in `mode`.
    virtual bool startListening(Mode mode) = 0;
    virtual void stopListening() = 0;
    // Whether the user must first do something to the system (install a driver, get the right to
    // read the receiver) before the remote can be used in `mode`.
    virtual bool isInstallationOfRemoteDriverRequired(Mode mode) = 0;
};
