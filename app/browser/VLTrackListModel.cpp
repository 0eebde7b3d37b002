/*
 * Serves the tracks to a table view as a flat, read-only grid, with the text, icon, colour, tool
 * tip and alignment of a cell worked out when the view asks. Replacing the tracks resets the
 * model, which tells the view by itself. Changing the playing row or the colour provider just
 * stores the value, so reload must follow for the view to show it.
 */
#include "VLTrackListModel.h"

#include "images/VLImages.h"
#include "library/VLFileURL.h"
#include "metadata/VLFileComment.h"
#include "text/VLTextHelpers.h"

#include <QColor>
#include <QFont>

namespace
{

// The order must match the list in columnIdentifiers, since a column number is also the position
// of its identifier.
enum Column { IndexColumn, IconColumn, NameColumn, DurationColumn, ColumnCount };

} // namespace

VLTrackListModel::VLTrackListModel(QObject* parent) : QAbstractTableModel(parent) {}

QStringList VLTrackListModel::columnIdentifiers()
{
    return {QStringLiteral("index"), QStringLiteral("icon"), QStringLiteral("name"),
            QStringLiteral("duration")};
}

void VLTrackListModel::setTracks(VLTrackList tracks)
{
    // The swap must happen between these two calls, so that views drop their indexes into the old
    // list. The playing row is not touched here and keeps its number, whatever track is now in
    // that row.
    beginResetModel();
    mTracks = std::move(tracks);
    endResetModel();
}

void VLTrackListModel::setPlayingRow(int row)
{
    mPlayingRow = row;
}

void VLTrackListModel::setTextColorProvider(std::function<QColor(int, int)> provider)
{
    mTextColor = std::move(provider);
}

void VLTrackListModel::reload()
{
    // An empty list has no last row: the second index would be for row -1 and so invalid.
    if (!mTracks.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int VLTrackListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : int(mTracks.size());
}

int VLTrackListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VLTrackListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mTracks.size())
        return {};
    // An entry can be null; its row then still shows its number, but no name, duration, icon or
    // tool tip.
    const VLTrackRef& track = mTracks[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case IndexColumn:
            return QString::number(index.row() + 1);
        case NameColumn:
            return track ? track->name() : QString();
        case DurationColumn:
            // The division turns milliseconds into whole seconds, dropping the rest: 215900 gives
            // 215.
            return track ? timeString(track->totalTime() / 1000) : QString();
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() != IconColumn)
            return {};
        // Tested before the unplayed state, so an unplayed track that is playing shows the speaker
        // and not the dot.
        if (index.row() == mPlayingRow)
            return VLImages::pixmapNamed(QStringLiteral("volumeIcon.png"));
        if (track && track->isUnplayed())
            return VLImages::pixmapNamed(QStringLiteral("blueDot.png"));
        return {};
    case Qt::ForegroundRole:
        // An absent provider or an invalid colour falls through to the column's default below.
        if (mTextColor)
            if (const QColor colour = mTextColor(index.row(), index.column()); colour.isValid())
                return colour;
        return index.column() == NameColumn ? QColor(220, 220, 220) : QColor(140, 140, 140);
    case Qt::ToolTipRole: {
        // A podcast episode shows the comment its file carries; nothing else has a tool tip.
        if (index.column() != NameColumn || !track || !track->isPodcast())
            return {};
        const std::optional<QString> path = VLPathFromFileURL(track->location());
        const QString comment = path ? VLFileComment(*path) : QString();
        // An empty QVariant, unlike an empty string, tells the view that there is no tool tip.
        return comment.isEmpty() ? QVariant() : QVariant(comment);
    }
    case Qt::TextAlignmentRole:
        if (index.column() == IndexColumn || index.column() == DurationColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}
