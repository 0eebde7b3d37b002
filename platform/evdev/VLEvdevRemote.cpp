/*
 * Reads remote receivers from the kernel's event devices and passes their buttons to the delegate.
 * startListening() watches the input directory and calls rescan(), which brings mDevices in line
 * with the receivers present. Each open device is grabbed and has a notifier that wakes
 * readDevice(); its events go through the one shared mDecoder, whose callback ends in
 * emitButton(). An entry of mDevices owns its device, so erasing it releases the grab and closes
 * the descriptor.
 */
#include "VLEvdevRemote.h"

#include "log/VLLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <sys/inotify.h>
#include <unistd.h>

// Owns one open receiver. The order of teardown matters: the notifier must go before its
// descriptor closes, and the ungrab needs the descriptor still open. libevdev does not close it,
// so that comes last. Each step copes with a device that openDevice() gave up half built.
struct VLEvdevRemote::Device {
    int fd = -1;
    std::unique_ptr<libevdev, EvdevFree> evdev;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Device()
    {
        notifier.reset();
        if (evdev)
            libevdev_grab(evdev.get(), LIBEVDEV_UNGRAB);
        evdev.reset();
        if (fd >= 0)
            ::close(fd);
    }
};

void VLEvdevRemote::EvdevFree::operator()(libevdev* device) const
{
    libevdev_free(device);
}

namespace
{

// Bit 115 is bit 51 of word 1. Bits past the last word read as clear.
bool hasBit(const std::vector<uint64_t>& words, unsigned bit)
{
    const size_t word = bit / 64;
    return word < words.size() && (words[word] >> (bit % 64)) & 1;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

VLEvdevRemote::VLEvdevRemote(VLClock& clock, Options options)
    : mOptions(std::move(options)),
      mDecoder(clock, [this](int code, bool pressed) { emitButton(code, pressed); })
{
    // Non-blocking, so that readDevice() gets -EAGAIN from an empty queue instead of hanging. A
    // function given in the options must leave its error in errno, as open() does.
    if (!mOptions.open)
        mOptions.open = [](const QByteArray& path) {
            return ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        };
}

VLEvdevRemote::~VLEvdevRemote()
{
    stopListening();
}

// Takes a key bitmap in hexadecimal words. "1000000000 0 0" is turned round so that its first word
// becomes word 2; bit 36 there is key 164, and key 16 is clear, so it is a remote.
bool VLEvdevRemote::looksLikeRemote(const QString& keyCapabilities)
{
    // The words come most significant first; bit 0 is in the last one.
    const QStringList words =
        keyCapabilities.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<uint64_t> bits;
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        bits.push_back(word->toULongLong(nullptr, 16));
    // Tested first, since a full keyboard may carry the media keys below too.
    constexpr unsigned kFullKeyboardKey = 16; // KEY_Q
    if (hasBit(bits, kFullKeyboardKey))
        return false;
    constexpr unsigned kRemoteKeys[] = {115 /* VOLUMEUP */, 139 /* MENU */, 163 /* NEXTSONG */,
                                        164 /* PLAYPAUSE */, 165 /* PREVIOUSSONG */};
    for (unsigned key : kRemoteKeys)
        if (hasBit(bits, key))
            return true;
    return false;
}

QStringList VLEvdevRemote::receivers() const
{
    // A configured device is taken as it is, without a look at its keys or whether it exists.
    if (!mOptions.device.isEmpty())
        return {mOptions.device};
    QStringList found;
    const QDir sys(mOptions.sysDir);
    for (const QString& name :
         sys.entryList({QStringLiteral("event*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile capabilities(sys.filePath(name + QStringLiteral("/device/capabilities/key")));
        if (!capabilities.open(QIODevice::ReadOnly))
            continue;
        if (looksLikeRemote(QString::fromLatin1(capabilities.readAll())))
            found << QDir(mOptions.inputDir).filePath(name);
    }
    return found;
}

QStringList VLEvdevRemote::openReceivers() const
{
    QStringList paths;
    for (const auto& [path, device] : mDevices)
        paths << path;
    return paths;
}

// True only when permission was refused for some receiver and none could be opened. The trial
// descriptor is closed at once and nothing is grabbed.
bool VLEvdevRemote::isInstallationOfRemoteDriverRequired(Mode)
{
    if (!mDevices.empty())
        return false;
    const QStringList candidates = receivers();
    bool denied = false;
    for (const QString& path : candidates) {
        const int fd = mOptions.open(QFile::encodeName(path));
        if (fd >= 0) {
            ::close(fd);
            return false;
        }
        denied = denied || errno == EACCES || errno == EPERM;
    }
    return denied;
}

bool VLEvdevRemote::startListening(Mode)
{
    if (mListening)
        return true;
    mListening = true;
    // A new start may log each failing receiver again.
    mReported.clear();
    // Watched before the scan, so a receiver plugged in between the two is not missed.
    watchInputDir();
    const bool ok = rescan();
    if (!ok)
        stopListening();
    return ok;
}

// May be called repeatedly, and by the delegate in the middle of readDevice(). The notifier goes
// before the descriptor it watches.
void VLEvdevRemote::stopListening()
{
    mListening = false;
    mInotifyNotifier.reset();
    if (mInotify >= 0)
        ::close(mInotify);
    mInotify = -1;
    mDevices.clear();
    mDecoder.reset();
}

bool VLEvdevRemote::rescan()
{
    const QStringList candidates = receivers();
    for (auto it = mDevices.begin(); it != mDevices.end();) {
        // A configured path is always a candidate, so only the existence test notices that it is
        // gone.
        if (!candidates.contains(it->first) || !QFileInfo::exists(it->first))
            it = mDevices.erase(it);
        else
            ++it;
    }
    for (const QString& path : candidates)
        if (!mDevices.count(path))
            openDevice(path);
    // No receiver at all is a success, as one may be plugged in later; receivers of which none
    // could be opened are a failure.
    return candidates.isEmpty() || !mDevices.empty();
}

bool VLEvdevRemote::openDevice(const QString& path)
{
    auto device = std::make_unique<Device>();
    device->fd = mOptions.open(QFile::encodeName(path));
    // rescan() retries a failing path at every directory change, so the reason is logged once,
    // until the path opens or listening starts anew. Returning drops the local device, which
    // closes what was opened.
    const auto fail = [&](const QString& why) {
        if (!mReported.contains(path))
            VLLogf(1, QStringLiteral("Cannot take the remote receiver %@: %@"), path, why);
        mReported.insert(path);
        return false;
    };
    if (device->fd < 0)
        return fail(errorText(errno));
    libevdev* evdev = nullptr;
    if (const int rc = libevdev_new_from_fd(device->fd, &evdev); rc < 0)
        return fail(errorText(-rc));
    // Owned before the grab, so a failed grab frees it too.
    device->evdev.reset(evdev);
    // The grab makes the program the sole reader, so button presses do not also act as keys
    // elsewhere.
    if (const int rc = libevdev_grab(evdev, LIBEVDEV_GRAB); rc < 0)
        return fail(rc == -EBUSY ? QStringLiteral("another program holds it") : errorText(-rc));
    device->notifier = std::make_unique<QSocketNotifier>(device->fd, QSocketNotifier::Read);
    QObject::connect(device->notifier.get(), &QSocketNotifier::activated,
                     [this, path] { readDevice(path); });
    VLLogf(2, QStringLiteral("Remote receiver \"%@\" at %@"),
           QString::fromUtf8(libevdev_get_name(evdev)), path);
    mReported.remove(path);
    // Stored last, so mDevices holds only devices that are grabbed and have a notifier.
    mDevices[path] = std::move(device);
    return true;
}

void VLEvdevRemote::closeDevice(const QString& path)
{
    mDevices.erase(path);
    // Keys still down on the lost device will send no release.
    mDecoder.reset();
}

// Empties the device's queue, alternating between live reading and resynchronising after dropped
// events.
void VLEvdevRemote::readDevice(const QString& path)
{
    unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
    for (;;) {
        // Looked up again each time: the delegate of a button may have stopped listening.
        auto found = mDevices.find(path);
        if (found == mDevices.end())
            return;
        input_event event{};
        const int rc = libevdev_next_event(found->second->evdev.get(), flags, &event);
        // While resynchronising, libevdev hands out the state differences with this same status,
        // so they are dropped here and never become buttons.
        if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            // Events were dropped: what is down is no longer known.
            mDecoder.reset();
            flags = LIBEVDEV_READ_FLAG_SYNC;
            continue;
        }
        // Here -EAGAIN only ends the resynchronisation; live events may still be waiting.
        if (rc == -EAGAIN && flags == LIBEVDEV_READ_FLAG_SYNC) {
            flags = LIBEVDEV_READ_FLAG_NORMAL;
            continue;
        }
        if (rc == -EAGAIN)
            return;
        if (rc < 0) {
            VLLogf(2, QStringLiteral("Remote receiver %@ went away"), path);
            closeDevice(path);
            return;
        }
        if (flags == LIBEVDEV_READ_FLAG_NORMAL)
            mDecoder.handleEvent(event.type, event.code, event.value);
    }
}

void VLEvdevRemote::watchInputDir()
{
    mInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without a watch, listening goes on with the receivers found at the start.
    if (mInotify < 0)
        return;
    // IN_ATTRIB matters because access to a new node may be granted after it is created; the
    // change of rights brings another try.
    if (inotify_add_watch(mInotify, QFile::encodeName(mOptions.inputDir).constData(),
                          IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO) < 0) {
        ::close(mInotify);
        mInotify = -1;
        return;
    }
    mInotifyNotifier = std::make_unique<QSocketNotifier>(mInotify, QSocketNotifier::Read);
    QObject::connect(mInotifyNotifier.get(), &QSocketNotifier::activated,
                     [this] { readInputDirChanges(); });
}

void VLEvdevRemote::readInputDirChanges()
{
    // The events' contents are not used. They are read until none is left, since the notifier
    // would otherwise fire again, and one rescan() then covers the whole burst.
    alignas(inotify_event) char buffer[4096];
    while (::read(mInotify, buffer, sizeof buffer) > 0) {
    }
    if (mListening)
        rescan();
}

void VLEvdevRemote::emitButton(int code, bool pressed)
{
    if (mDelegate)
        mDelegate->remoteButton(*this, code, pressed);
}
