/*
 * Sets up a read-only, single-selection table with skinned parts, then adds two behaviours to the
 * stock one: menu presses are diverted to a handler, and row lines are painted over the finished
 * cells. Column identifiers live in a list beside the model, indexed by column number.
 */
#include "TransparentTableView.h"

#include "VLScroller.h"
#include "VLTableViewTextFieldCell.h"
#include "keys/VLKeyCodes.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace
{

const char* const kStyle = R"(
QTableView { background: rgb(29,29,29); color: rgb(214,214,214); border: none;
             selection-background-color: rgb(17,17,17); selection-color: white;
             outline: 0; }
)";

} // namespace

TransparentTableView::TransparentTableView(QWidget* parent) : QTableView(parent)
{
    setStyleSheet(QString::fromLatin1(kStyle));
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    // Clicks leave the keyboard focus with whichever widget has it.
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBar(new VLScroller(this));
    setItemDelegate(new VLTableViewTextFieldCell(this));
}

int TransparentTableView::columnWithIdentifier(const QString& identifier) const
{
    return int(mIdentifiers.indexOf(identifier));
}

void TransparentTableView::setColumnIdentifier(int column, const QString& identifier)
{
    // Pads the columns not yet named: naming column 3 in an empty list first appends four entries,
    // so the index below is valid.
    while (mIdentifiers.size() <= column)
        mIdentifiers.append(QString());
    mIdentifiers[column] = identifier;
}

void TransparentTableView::mousePressEvent(QMouseEvent* event)
{
    // The event's flags and the mask go through the same conversion, so they can be compared bit
    // by bit.
    const bool modified = event->button() == Qt::LeftButton &&
                          (VLKeyEvent::modifierFlagsFromQt(event->modifiers()) &
                           VLKeyEvent::modifierFlagsFromQt(Qt::ShiftModifier | Qt::ControlModifier |
                                                           Qt::AltModifier | Qt::MetaModifier));
    // Without a handler these presses fall through to the normal table behaviour. With one, the
    // base class never sees them, so Shift and Ctrl do not apply their usual selection rules.
    if ((event->button() == Qt::RightButton || modified) && mMenuHandler) {
        const QModelIndex index = indexAt(event->position().toPoint());
        // A press below the last row leaves the selection alone but still reaches the handler.
        if (index.isValid())
            selectRow(index.row());
        mMenuHandler(event);
        return;
    }
    QTableView::mousePressEvent(event);
}

void TransparentTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!model())
        return;
    // The cells are drawn on the viewport, not on the table widget, so the lines must go there
    // too.
    QPainter painter(viewport());
    painter.setPen(QColor(51, 51, 51));
    for (int row = 1; row < model()->rowCount(); ++row) {
        const int y = rowViewportPosition(row);
        if (y < 0)
            continue;
        // Positions grow with the row number, so no later row can be visible.
        if (y > viewport()->height())
            break;
        painter.drawLine(0, y, viewport()->width(), y);
    }
}
