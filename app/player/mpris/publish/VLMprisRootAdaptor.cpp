/*
 * Answers questions about the program itself from the publisher's hooks: an ability is reported
 * exactly when its function is set, and the matching call does nothing when it is not. The hooks
 * are looked up on each call, so nothing is cached here.
 */
#include "VLMprisRootAdaptor.h"

#include "VLMprisPublisher.h"

VLMprisRootAdaptor::VLMprisRootAdaptor(VLMprisPublisher* publisher)
    : QDBusAbstractAdaptor(publisher), mPublisher(publisher)
{
}

bool VLMprisRootAdaptor::canQuit() const
{
    return bool(mPublisher->hooks().quit);
}

bool VLMprisRootAdaptor::canRaise() const
{
    return bool(mPublisher->hooks().raise);
}

QStringList VLMprisRootAdaptor::supportedUriSchemes() const
{
    if (!mPublisher->hooks().openFile)
        return {};
    return {QStringLiteral("file")};
}

QStringList VLMprisRootAdaptor::supportedMimeTypes() const
{
    // Follows the same condition as the URI schemes, so both lists are empty together.
    if (!mPublisher->hooks().openFile)
        return {};
    return {QStringLiteral("audio/mpeg"),  QStringLiteral("audio/flac"),
            QStringLiteral("audio/ogg"),   QStringLiteral("audio/x-vorbis+ogg"),
            QStringLiteral("audio/x-wav"), QStringLiteral("audio/mp4"),
            QStringLiteral("audio/aac")};
}

void VLMprisRootAdaptor::Raise()
{
    if (mPublisher->hooks().raise)
        mPublisher->hooks().raise();
}

void VLMprisRootAdaptor::Quit()
{
    if (mPublisher->hooks().quit)
        mPublisher->hooks().quit();
}
