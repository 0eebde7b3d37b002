#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class VLMprisPublisher;

// One playlist as org.mpris.MediaPlayer2.Playlists hands it out: (oss) id, name, icon.
struct VLMprisPlaylistEntry {
    QDBusObjectPath id;
    QString name;
    QString icon;
};
// (b(oss)): the active playlist, when there is one.
struct VLMprisMaybePlaylist {
    bool valid = false;
    VLMprisPlaylistEntry playlist;
};
QDBusArgument& operator<<(QDBusArgument& argument, const VLMprisPlaylistEntry& entry);
const QDBusArgument& operator>>(const QDBusArgument& argument, VLMprisPlaylistEntry& entry);
QDBusArgument& operator<<(QDBusArgument& argument, const VLMprisMaybePlaylist& maybe);
const QDBusArgument& operator>>(const QDBusArgument& argument, VLMprisMaybePlaylist& maybe);
Q_DECLARE_METATYPE(VLMprisPlaylistEntry)
Q_DECLARE_METATYPE(VLMprisMaybePlaylist)

// org.mpris.MediaPlayer2.Playlists over the embedded player's playlists: the lists a user plays
// (the library's main list and the user's lists), without the program's temporary playlist and
// the movie and TV lists. Main thread.
class VLMprisPlaylistsAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Playlists")
    Q_PROPERTY(uint PlaylistCount READ playlistCount)
    Q_PROPERTY(QStringList Orderings READ orderings)
    Q_PROPERTY(VLMprisMaybePlaylist ActivePlaylist READ activePlaylist)

public:
    explicit VLMprisPlaylistsAdaptor(VLMprisPublisher* publisher);

    uint playlistCount() const;
    QStringList orderings() const;
    VLMprisMaybePlaylist activePlaylist() const;

    // Compares the playlists with what the bus was last told: emits PlaylistChanged for each one
    // renamed and returns the properties that changed (PlaylistCount, ActivePlaylist).
    QVariantMap changedProperties();

signals:
    void PlaylistChanged(const VLMprisPlaylistEntry& playlist);

public slots:
    void ActivatePlaylist(const QDBusObjectPath& playlistId);
    QList<VLMprisPlaylistEntry> GetPlaylists(uint index, uint maxCount, const QString& order,
                                             bool reverseOrder);

private:
    VLMprisPublisher* mPublisher;
    QList<VLMprisPlaylistEntry> mLastPlaylists;
    VLMprisMaybePlaylist mLastActive;
};
