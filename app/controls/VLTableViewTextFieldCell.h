#pragma once

#include <QStyledItemDelegate>

// The track list's text cell: its text drawn 2 points further right and 2 points narrower than
// the cell, so that it does not touch the column's left edge. Main thread only.
class VLTableViewTextFieldCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The rectangle the text of a cell of `frame` goes in.
    static QRect titleRect(const QRect& frame) { return frame.adjusted(2, 0, 0, 0); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
