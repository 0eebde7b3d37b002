#pragma once

#include "library/VLTrackRecord.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

// The rows of the track list: the main controller's `songArray`. Columns are told apart by
// identifier: "index" (row number), "icon" (speaker on the playing row, a dot on an unplayed
// track), "duration" (the length as minutes and seconds) and "name" (with a podcast episode's
// file comment as its tool tip). Main thread only.
class VLTrackListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit VLTrackListModel(QObject* parent = nullptr);

    static QStringList columnIdentifiers();

    void setTracks(VLTrackList tracks);
    const VLTrackList& tracks() const { return mTracks; }
    // The row marked as playing, -1 for none.
    void setPlayingRow(int row);
    int playingRow() const { return mPlayingRow; }
    // Text colour of a cell (type-to-search dims rows that do not match); none, or an invalid
    // colour: the column's own.
    void setTextColorProvider(std::function<QColor(int row, int column)> provider);
    // Tells the view to draw everything again.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    VLTrackList mTracks;
    int mPlayingRow = -1;
    std::function<QColor(int, int)> mTextColor;
};
