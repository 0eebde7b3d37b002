#include "TransparentTableView.h"

#include "keys/VLKeyCodes.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace
{

const char* const kStyle = R"(
QTableView { background: rgb(29,29,29); color: rgb(214,214,214); border: none;
             selection-background-color: rgb(58,62,72); selection-color: white;
             outline: 0; }
QScrollBar:vertical { background: rgb(24,24,24); width: 11px; margin: 0; }
QScrollBar::handle:vertical { background: rgb(88,88,92); border-radius: 4px; min-height: 24px;
                              margin: 2px 2px 2px 2px; }
QScrollBar::handle:vertical:hover { background: rgb(120,120,126); }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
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
    setFocusPolicy(Qt::NoFocus);
}

int TransparentTableView::columnWithIdentifier(const QString& identifier) const
{
    return int(mIdentifiers.indexOf(identifier));
}

void TransparentTableView::setColumnIdentifier(int column, const QString& identifier)
{
    while (mIdentifiers.size() <= column)
        mIdentifiers.append(QString());
    mIdentifiers[column] = identifier;
}

void TransparentTableView::mousePressEvent(QMouseEvent* event)
{
    const bool modified = event->button() == Qt::LeftButton &&
                          (VLKeyEvent::modifierFlagsFromQt(event->modifiers()) &
                           VLKeyEvent::modifierFlagsFromQt(Qt::ShiftModifier | Qt::ControlModifier |
                                                           Qt::AltModifier | Qt::MetaModifier));
    if ((event->button() == Qt::RightButton || modified) && mMenuHandler) {
        const QModelIndex index = indexAt(event->position().toPoint());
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
    QPainter painter(viewport());
    painter.setPen(QColor(51, 51, 51));
    for (int row = 1; row < model()->rowCount(); ++row) {
        const int y = rowViewportPosition(row);
        if (y < 0)
            continue;
        if (y > viewport()->height())
            break;
        painter.drawLine(0, y, viewport()->width(), y);
    }
}
