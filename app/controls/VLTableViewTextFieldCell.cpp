/*
 * Draws a cell in two passes: the style paints everything but the text, then the text is painted
 * by hand in the rectangle that titleRect narrows.
 */
#include "VLTableViewTextFieldCell.h"

#include <QApplication>
#include <QPainter>

void VLTableViewTextFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    const QRect textRect =
        titleRect(style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget));
    // The selection and background fill the whole cell; only the text moves in.
    const QString text = item.text;
    // Cleared only after textRect is measured, because the style lays the item out from its text.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    if (text.isEmpty())
        return;
    const QPalette::ColorRole role =
        (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    // The view goes on painting other cells with this painter, so the font and pen must be put
    // back.
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(QPalette::Normal, role));
    // Elided to the narrowed width, so that a long text still ends inside the cell.
    const QString elided = item.fontMetrics.elidedText(text, item.textElideMode, textRect.width());
    painter->drawText(textRect, int(item.displayAlignment) | Qt::TextSingleLine, elided);
    painter->restore();
}
