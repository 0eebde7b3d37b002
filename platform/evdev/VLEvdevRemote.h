#pragma once

#include "VLRemoteDecoder.h"
#include "VLRemoteSource.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
class VLClock;
struct libevdev;

// The remote's receiver on Linux: evdev input devices (the Apple IR receiver's appleir driver,
// rc-core receivers, media-key devices) read through libevdev. Receivers are found by the keys
// their driver announces in sysfs (remote keys, and not a full keyboard), or named by the user;
// while listening they are taken exclusively (EVIOCGRAB), their keys decoded into buttons, and
// the input folder watched (inotify) so that a receiver plugged in later is taken too.
// Main thread only; the devices are read on the main thread.
class VLEvdevRemote : public VLRemoteSource
{
public:
    struct Options {
        QString inputDir = QStringLiteral("/dev/input");
        QString sysDir = QStringLiteral("/sys/class/input");
        // A device the user named (a path, e.g. under /dev/input/by-id); empty: find receivers.
        QString device;
        // Opens a device read-only and non-blocking: the descriptor, or -1 with errno set.
        std::function<int(const QByteArray& path)> open;
    };

    VLEvdevRemote(VLClock& clock, Options options);
    ~VLEvdevRemote() override;
    VLEvdevRemote(const VLEvdevRemote&) = delete;
    VLEvdevRemote& operator=(const VLEvdevRemote&) = delete;

    void setDelegate(VLRemoteSourceDelegate* delegate) override { mDelegate = delegate; }
    bool isListening() const override { return mListening; }
    bool startListening(Mode mode) override;
    void stopListening() override;
    // True when receivers exist but none may be read (the user is not in the "input" group and
    // no udev rule gives access).
    bool isInstallationOfRemoteDriverRequired(Mode mode) override;

    // The event devices that look like receivers now (or the named device).
    QStringList receivers() const;
    // The receivers taken now.
    QStringList openReceivers() const;
    // Whether a sysfs key-capability bitmap ("capabilities/key": hexadecimal words, the most
    // significant first) announces a remote's keys without being a full keyboard.
    static bool looksLikeRemote(const QString& keyCapabilities);

private:
    struct Device;
    struct EvdevFree {
        void operator()(libevdev* device) const;
    };

    // Takes the receivers not taken yet; answers whether any receiver is taken now, or none
    // exists.
    bool rescan();
    bool openDevice(const QString& path);
    void closeDevice(const QString& path);
    void readDevice(const QString& path);
    void watchInputDir();
    void readInputDirChanges();
    void emitButton(int code, bool pressed);

    Options mOptions;
    VLRemoteDecoder mDecoder;
    VLRemoteSourceDelegate* mDelegate = nullptr;
    bool mListening = false;
    std::map<QString, std::unique_ptr<Device>> mDevices;
    QSet<QString> mReported; // devices whose failure is in the log already
    int mInotify = -1;
    std::unique_ptr<QSocketNotifier> mInotifyNotifier;
};
