/*
 * Describes the program to the bus as an application, with Qt deriving the D-Bus interface from
 * the class info, the properties and the public slots. Some answers depend on the publisher's
 * hooks, while the inline ones are constant.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

class VLMprisPublisher;

// org.mpris.MediaPlayer2: the program as a media player application. Main thread.
class VLMprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool Fullscreen READ fullscreen)
    Q_PROPERTY(bool CanSetFullscreen READ canSetFullscreen)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit VLMprisRootAdaptor(VLMprisPublisher* publisher);

    bool canQuit() const;
    bool canRaise() const;
    // Fullscreen cannot be set either, so clients have no reason to offer it.
    bool fullscreen() const { return false; }
    bool canSetFullscreen() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Vellicor"); }
    // The name of the desktop file without its ".desktop" suffix, which clients use to find the
    // icon.
    QString desktopEntry() const { return QStringLiteral("vellicor"); }
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    // Not owned: the publisher is this adaptor's Qt parent and deletes it.
    VLMprisPublisher* mPublisher;
};
