#include "VLGstAudioOutput.h"

#include "VLAudioError.h"
#include "thread/VLMainThread.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gst/gst.h>
#include <mutex>

namespace
{

// playbin's "flags": audio only, with its own volume control.
constexpr guint kPlayFlagAudio = 1 << 1;
constexpr guint kPlayFlagSoftVolume = 1 << 4;

struct GstObjectDeleter {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
using GstElementPtr = std::unique_ptr<GstElement, GstObjectDeleter>;

QString takeErrorText(GError* error)
{
    QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    if (error)
        g_error_free(error);
    return text;
}

// Whether the desktop sink found a device: autoaudiosink settles on a fake sink when none of
// PipeWire, PulseAudio, JACK, OSS or ALSA answers.
bool desktopSinkHasDevice(GstElement* sink)
{
    if (gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(sink, GST_STATE_NULL);
        return false;
    }
    bool real = false;
    GstIterator* children = gst_bin_iterate_elements(GST_BIN(sink));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
        auto* child = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(child);
        const char* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
        real = real || g_strcmp0(name, "fakesink") != 0;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(children);
    gst_element_set_state(sink, GST_STATE_NULL);
    return real;
}

GstElementPtr makeSink(const QString& description)
{
    if (description == VLGstAudioOutput::kDesktopSink) {
        GstElementPtr sink(gst_element_factory_make("autoaudiosink", nullptr));
        if (!sink)
            throw VLAudioError("GStreamer's autoaudiosink is missing (gstreamer1.0-plugins-good)");
        gst_object_ref_sink(sink.get());
        if (!desktopSinkHasDevice(sink.get()))
            throw VLAudioError("no audio device answers");
        return sink;
    }
    GError* error = nullptr;
    GstElementPtr sink(
        gst_parse_bin_from_description(description.toUtf8().constData(), TRUE, &error));
    if (!sink)
        throw VLAudioError("the audio sink \"" + description.toStdString() +
                           "\" cannot be made: " + takeErrorText(error).toStdString());
    if (error)
        g_error_free(error);
    gst_object_ref_sink(sink.get());
    return sink;
}

} // namespace

// What the output shares with GStreamer's threads. `generation` counts the sources played: an
// event is handed to the listener only while the source it came from is still the current one.
struct VLGstAudioOutput::Shared : std::enable_shared_from_this<Shared> {
    explicit Shared(VLMainThread& thread) : mainThread(thread) {}

    // Any thread: runs `event` on the main thread unless the source has changed meanwhile.
    void handOver(std::function<void(Shared&)> event)
    {
        const uint64_t at = generation.load();
        mainThread.perform(
            [weak = weak_from_this(), at, event = std::move(event)] {
                auto shared = weak.lock();
                if (shared && shared->generation.load() == at)
                    event(*shared);
            },
            false);
    }

    // Main thread: the pipeline settled (prerolled, or a seek finished).
    void settled()
    {
        if (!seekTarget)
            return;
        if (seekSent) {
            seekTarget.reset();
            seekSent = false;
            return;
        }
        seekSent =
            gst_element_seek_simple(playbin.get(), GST_FORMAT_TIME,
                                    GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                    gint64(*seekTarget * GST_SECOND));
        if (!seekSent)
            seekTarget.reset();
    }

    VLMainThread& mainThread;
    GstElementPtr playbin;
    std::atomic<uint64_t> generation{0};
    std::atomic<bool> advancePending{false};
    std::mutex nextMutex;
    QByteArray nextUri; // guarded by nextMutex
    // Main thread only:
    VLAudioListener* listener = nullptr;
    std::optional<double> seekTarget; // answered as the position until the seek is done
    bool seekSent = false;
};

namespace
{

using Shared = VLGstAudioOutput::Shared;

void notify(Shared& shared, const std::function<void(VLAudioListener&)>& event)
{
    if (shared.listener)
        event(*shared.listener);
}

// GStreamer's streaming threads (or the main thread): the playing source ends soon; the next
// one, if any, is set now so that it follows without a gap.
void onAboutToFinish(GstElement* playbin, gpointer data)
{
    auto* shared = static_cast<Shared*>(data);
    std::lock_guard lock(shared->nextMutex);
    if (shared->nextUri.isEmpty())
        return;
    // A file that has gone away would stop the playing one short: the end of stream comes
    // instead, and the listener deals with the file as it starts it.
    const QUrl next = QUrl::fromEncoded(shared->nextUri);
    if (next.isLocalFile() && !QFileInfo(next.toLocalFile()).isReadable())
        return;
    g_object_set(playbin, "uri", shared->nextUri.constData(), nullptr);
    shared->nextUri.clear();
    shared->advancePending = true;
}

void handOverTitle(Shared& shared, GstMessage* message)
{
    GstTagList* tags = nullptr;
    gst_message_parse_tag(message, &tags);
    gchar* title = nullptr;
    if (gst_tag_list_get_string(tags, GST_TAG_TITLE, &title)) {
        const QString text = QString::fromUtf8(title);
        shared.handOver([text](Shared& s) {
            notify(s, [&](VLAudioListener& l) { l.audioTitleChanged(text); });
        });
        g_free(title);
    }
    gst_tag_list_unref(tags);
}

// Any thread: the bus's messages, each handed to the main thread.
GstBusSyncReply onBusMessage(GstBus*, GstMessage* message, gpointer data)
{
    auto& shared = *static_cast<Shared*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        shared.handOver(
            [](Shared& s) { notify(s, [](VLAudioListener& l) { l.audioDidFinish(); }); });
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        const QString reason = takeErrorText(error);
        // The next source failed as it was prepared: the playing one ends here too.
        if (shared.advancePending.exchange(false))
            shared.handOver(
                [](Shared& s) { notify(s, [](VLAudioListener& l) { l.audioDidAdvance(); }); });
        shared.handOver([reason](Shared& s) {
            notify(s, [&](VLAudioListener& l) { l.audioDidFail(reason); });
        });
        break;
    }
    case GST_MESSAGE_STREAM_START:
        if (shared.advancePending.exchange(false))
            shared.handOver(
                [](Shared& s) { notify(s, [](VLAudioListener& l) { l.audioDidAdvance(); }); });
        break;
    case GST_MESSAGE_TAG:
        handOverTitle(shared, message);
        break;
    case GST_MESSAGE_ASYNC_DONE:
        shared.handOver([](Shared& s) { s.settled(); });
        break;
    default:
        break;
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

} // namespace

VLGstAudioOutput::VLGstAudioOutput(VLMainThread& mainThread, const QString& sink)
    : mShared(std::make_shared<Shared>(mainThread))
{
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error))
        throw VLAudioError("GStreamer cannot start: " + takeErrorText(error).toStdString());
    GstElementPtr playbin(gst_element_factory_make("playbin", nullptr));
    if (!playbin)
        throw VLAudioError("GStreamer's playbin is missing (gstreamer1.0-plugins-base)");
    gst_object_ref_sink(playbin.get());
    GstElementPtr audioSink = makeSink(sink);
    g_object_set(playbin.get(), "audio-sink", audioSink.get(), "flags",
                 kPlayFlagAudio | kPlayFlagSoftVolume, nullptr);
    mShared->playbin = std::move(playbin);

    g_signal_connect(mShared->playbin.get(), "about-to-finish", G_CALLBACK(onAboutToFinish),
                     mShared.get());
    GstBus* bus = gst_element_get_bus(mShared->playbin.get());
    gst_bus_set_sync_handler(bus, onBusMessage, mShared.get(), nullptr);
    gst_object_unref(bus);
}

VLGstAudioOutput::~VLGstAudioOutput()
{
    GstElement* playbin = mShared->playbin.get();
    gst_element_set_state(playbin, GST_STATE_NULL);
    g_signal_handlers_disconnect_by_data(playbin, mShared.get());
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    mShared->listener = nullptr;
    ++mShared->generation; // events already handed over are dropped
}

void VLGstAudioOutput::setListener(VLAudioListener* listener)
{
    mShared->listener = listener;
}

void VLGstAudioOutput::leaveSource()
{
    // Going to NULL stops GStreamer's threads: every message of the old source has passed the
    // bus handler with the old generation when it returns.
    gst_element_set_state(mShared->playbin.get(), GST_STATE_NULL);
    ++mShared->generation;
    mShared->advancePending = false;
    mShared->seekTarget.reset();
    mShared->seekSent = false;
    std::lock_guard lock(mShared->nextMutex);
    mShared->nextUri.clear();
}

void VLGstAudioOutput::play(const QUrl& source, bool paused)
{
    leaveSource();
    g_object_set(mShared->playbin.get(), "uri", source.toEncoded().constData(), nullptr);
    gst_element_set_state(mShared->playbin.get(), paused ? GST_STATE_PAUSED : GST_STATE_PLAYING);
}

void VLGstAudioOutput::setNext(const QUrl& source)
{
    std::lock_guard lock(mShared->nextMutex);
    mShared->nextUri = source.isEmpty() ? QByteArray() : source.toEncoded();
}

void VLGstAudioOutput::setPaused(bool paused)
{
    GstState state = GST_STATE_NULL;
    gst_element_get_state(mShared->playbin.get(), &state, nullptr, 0);
    GstState target = paused ? GST_STATE_PAUSED : GST_STATE_PLAYING;
    if (state != GST_STATE_NULL || target == GST_STATE_PLAYING)
        gst_element_set_state(mShared->playbin.get(), target);
}

void VLGstAudioOutput::stop()
{
    leaveSource();
}

void VLGstAudioOutput::seek(double seconds)
{
    mShared->seekTarget = std::max(0.0, seconds);
    mShared->seekSent = false;
    GstState state = GST_STATE_NULL;
    GstState pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(mShared->playbin.get(), &state, &pending, 0);
    if (pending == GST_STATE_VOID_PENDING && state >= GST_STATE_PAUSED)
        mShared->settled(); // sends the seek now; otherwise once the pipeline has prerolled
}

std::optional<double> VLGstAudioOutput::position()
{
    if (mShared->seekTarget)
        return mShared->seekTarget;
    gint64 at = 0;
    if (!gst_element_query_position(mShared->playbin.get(), GST_FORMAT_TIME, &at) || at < 0)
        return std::nullopt;
    return double(at) / GST_SECOND;
}

std::optional<double> VLGstAudioOutput::duration()
{
    gint64 length = 0;
    if (!gst_element_query_duration(mShared->playbin.get(), GST_FORMAT_TIME, &length) ||
        length <= 0)
        return std::nullopt;
    return double(length) / GST_SECOND;
}

void VLGstAudioOutput::setVolume(int volume, bool muted)
{
    // The slider's scale is cubic, as the ear hears; playbin's "volume" is linear.
    const double level = std::clamp(volume, 0, 100) / 100.0;
    g_object_set(mShared->playbin.get(), "volume", level * level * level, "mute", gboolean(muted),
                 nullptr);
}
