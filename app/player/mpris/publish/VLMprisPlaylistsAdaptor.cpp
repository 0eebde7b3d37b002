/*
 * Answers playlist queries and activation by rebuilding the visible list from the player on each
 * call, so no playlist handle is kept between calls. The count, the pages, the active entry and
 * activation go through the same filter and therefore agree on what exists. The only stored state
 * is the last entry list and the last active entry, which changedProperties() compares with and
 * then overwrites. The publisher calls it once while publishing to set a baseline, and again from
 * each refresh.
 */
#include "VLMprisPlaylistsAdaptor.h"

#include "VLMprisPublisher.h"
#include "log/VLLog.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerApplication.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerSource.h"

#include <QDBusMetaType>
#include <algorithm>

namespace
{

const QString kAlphabetical = QStringLiteral("Alphabetical");
const QString kUserDefined = QStringLiteral("UserDefined");

// Pairs the bus entry with the player's own object, so ActivatePlaylist can match on the path and
// play the playlist without a second lookup.
struct Listed {
    VLMprisPlaylistEntry entry;
    std::shared_ptr<VLPlayerPlaylist> playlist;
};

// The path depends on the id alone, so it survives a rename: id 42 gives
// /org/vellicor/playlist/42. changedProperties() needs this to recognise a renamed playlist.
QDBusObjectPath pathOf(int id)
{
    return QDBusObjectPath(QStringLiteral("/org/vellicor/playlist/%1").arg(id));
}

// The playlists the bus sees, in the player's order; none when the player fails.
std::vector<Listed> listed(VLPlayerApplication& player)
{
    std::vector<Listed> result;
    try {
        if (!player.isRunning())
            return result;
        const auto sources = player.sources();
        if (sources.empty())
            return result;
        for (const auto& playlist : sources.front()->userPlaylists()) {
            const VLPlaylistSpecialKind kind = playlist->specialKind();
            const QString name = playlist->name();
            if (name == VLPlayer::kTempPlaylistName || kind == VLPlaylistSpecialKind::Movies ||
                kind == VLPlaylistSpecialKind::TVShows)
                continue;
            result.push_back({{pathOf(playlist->id()), name, QString()}, playlist});
        }
    } catch (const VLScriptingError& error) {
        VLLogf(1, QStringLiteral("MPRIS Playlists: %@"), error.description());
        // Entries gathered before the failure are dropped, so callers never get a partial list.
        result.clear();
    }
    return result;
}

// Compares name and icon as well as id, so two entries for the same playlist can differ; that is
// how a rename is detected.
bool operator==(const VLMprisPlaylistEntry& a, const VLMprisPlaylistEntry& b)
{
    return a.id == b.id && a.name == b.name && a.icon == b.icon;
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const VLMprisPlaylistEntry& entry)
{
    argument.beginStructure();
    // The order of the fields fixes the wire signature, and the reading operator has to follow the
    // same order.
    argument << entry.id << entry.name << entry.icon;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, VLMprisPlaylistEntry& entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.name >> entry.icon;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const VLMprisMaybePlaylist& maybe)
{
    argument.beginStructure();
    // The entry is written even when valid is false, so its id has to be a well-formed path in
    // that case too.
    argument << maybe.valid << maybe.playlist;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, VLMprisMaybePlaylist& maybe)
{
    argument.beginStructure();
    argument >> maybe.valid >> maybe.playlist;
    argument.endStructure();
    return argument;
}

VLMprisPlaylistsAdaptor::VLMprisPlaylistsAdaptor(VLMprisPublisher* publisher)
    : QDBusAbstractAdaptor(publisher), mPublisher(publisher)
{
    // Qt D-Bus can marshal these types only after registration, and the list needs its own beside
    // the entry's. Doing it in the constructor puts it ahead of publish().
    qDBusRegisterMetaType<VLMprisPlaylistEntry>();
    qDBusRegisterMetaType<QList<VLMprisPlaylistEntry>>();
    qDBusRegisterMetaType<VLMprisMaybePlaylist>();
}

uint VLMprisPlaylistsAdaptor::playlistCount() const
{
    return uint(listed(mPublisher->player()).size());
}

QStringList VLMprisPlaylistsAdaptor::orderings() const
{
    return {kAlphabetical, kUserDefined};
}

VLMprisMaybePlaylist VLMprisPlaylistsAdaptor::activePlaylist() const
{
    VLMprisMaybePlaylist maybe;
    // D-Bus does not allow an empty object path, so the "no playlist" answer carries "/".
    maybe.playlist.id = QDBusObjectPath(QStringLiteral("/"));
    VLPlayerApplication& player = mPublisher->player();
    try {
        if (!mPublisher->hasCurrentTrack())
            return maybe;
        const int current = player.currentPlaylist()->id();
        // The current playlist may be one the filter leaves out, such as the temporary one. Then
        // nothing matches and the answer stays invalid.
        for (const Listed& entry : listed(player))
            if (entry.entry.id == pathOf(current))
                return {true, entry.entry};
    } catch (const VLScriptingError&) {
    }
    return maybe;
}

QVariantMap VLMprisPlaylistsAdaptor::changedProperties()
{
    QList<VLMprisPlaylistEntry> now;
    for (const Listed& entry : listed(mPublisher->player()))
        now.append(entry.entry);
    const VLMprisMaybePlaylist active = activePlaylist();
    QVariantMap changed;
    if (now.size() != mLastPlaylists.size())
        changed.insert(QStringLiteral("PlaylistCount"), uint(now.size()));
    // Before the first call mLastActive has an empty id instead of "/", so this differs even when
    // nothing is active; publish() drops that first result.
    if (active.valid != mLastActive.valid || !(active.playlist == mLastActive.playlist))
        changed.insert(QStringLiteral("ActivePlaylist"), QVariant::fromValue(active));
    for (const VLMprisPlaylistEntry& entry : now) {
        const auto before =
            std::find_if(mLastPlaylists.begin(), mLastPlaylists.end(),
                         [&entry](const VLMprisPlaylistEntry& old) { return old.id == entry.id; });
        // A playlist seen for the first time has no earlier entry and emits nothing; it shows in
        // the count, for example 3 becoming 4.
        if (before != mLastPlaylists.end() && !(*before == entry))
            emit PlaylistChanged(entry);
    }
    mLastPlaylists = std::move(now);
    mLastActive = active;
    return changed;
}

void VLMprisPlaylistsAdaptor::ActivatePlaylist(const QDBusObjectPath& playlistId)
{
    for (const Listed& entry : listed(mPublisher->player())) {
        if (entry.entry.id != playlistId)
            continue;
        try {
            entry.playlist->playOnce(false);
        } catch (const VLScriptingError& error) {
            VLLogf(1, QStringLiteral("MPRIS ActivatePlaylist: %@"), error.description());
        }
        // Tells the bus at once instead of at the next timed look, and runs after a failed play as
        // well.
        mPublisher->refresh();
        return;
    }
    VLLogf(1, QStringLiteral("MPRIS ActivatePlaylist: no playlist %@"), playlistId.path());
}

// Sorts, then reverses, then cuts the page, so index counts in the requested order. Of 5
// playlists, index 3 with maxCount 10 gives the last 2, and an index past the end gives an empty
// list. An order other than "Alphabetical" leaves the player's order, and the stable sort does so
// for equal names.
QList<VLMprisPlaylistEntry> VLMprisPlaylistsAdaptor::GetPlaylists(uint index, uint maxCount,
                                                                  const QString& order,
                                                                  bool reverseOrder)
{
    std::vector<Listed> all = listed(mPublisher->player());
    if (order == kAlphabetical)
        std::stable_sort(all.begin(), all.end(), [](const Listed& a, const Listed& b) {
            return a.entry.name.localeAwareCompare(b.entry.name) < 0;
        });
    if (reverseOrder)
        std::reverse(all.begin(), all.end());
    QList<VLMprisPlaylistEntry> page;
    for (size_t i = index; i < all.size() && size_t(page.size()) < maxCount; ++i)
        page.append(all[i].entry);
    return page;
}
