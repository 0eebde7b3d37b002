/*
 * Keeps one selected index into a menu it owns, and draws the title of the item at that index. A
 * click runs popUp, which shows the menu and passes the choice through selectItemAtIndex before
 * emitting the signal. Selecting from code goes through the same method but emits nothing.
 */
#include "VLPopUpButton.h"

#include "VLMenuItems.h"
#include "VLSkinPainter.h"

#include <QMenu>
#include <QPainter>

VLPopUpButton::VLPopUpButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    QFont small = font();
    small.setPointSizeF(9.5);
    small.setBold(true);
    setFont(small);
    connect(this, &QAbstractButton::clicked, this, &VLPopUpButton::popUp);
    setMenu(new QMenu);
}

void VLPopUpButton::setMenu(QMenu* menu)
{
    delete mMenu;
    mMenu = menu;
    mSelected = -1;
    if (mMenu) {
        // Reparenting with the menu's own window flags keeps it a pop-up window; setParent with
        // the parent alone would clear them and embed the menu in the button.
        mMenu->setParent(this, mMenu->windowFlags());
        if (!mMenu->actions().isEmpty())
            mSelected = 0;
    }
    updateGeometry();
    update();
}

int VLPopUpButton::numberOfItems() const
{
    return mMenu ? int(mMenu->actions().size()) : 0;
}

void VLPopUpButton::selectItemAtIndex(int index)
{
    // An index out of range clears the selection: with three items, 3 gives -1, and the title is
    // then empty.
    mSelected = index >= 0 && index < numberOfItems() ? index : -1;
    update();
}

bool VLPopUpButton::selectItemWithTag(int tag)
{
    QAction* item = VLItemWithTag(mMenu, tag);
    if (!item)
        return false;
    selectItemAtIndex(int(mMenu->actions().indexOf(item)));
    return true;
}

QAction* VLPopUpButton::selectedItem() const
{
    return VLItemAtIndex(mMenu, mSelected);
}

QString VLPopUpButton::titleOfSelectedItem() const
{
    QAction* item = selectedItem();
    return item ? item->text() : QString();
}

QSize VLPopUpButton::sizeHint() const
{
    // The 24 pixels hold the 15 before the title and the 2 after it in paintEvent, with 7 to
    // spare.
    return QSize(fontMetrics().horizontalAdvance(titleOfSelectedItem()) + 24, 20);
}

void VLPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, isDown() ? 30 : 16));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 1.5, -0.5, -1.5), 5, 5);
    }
    const QString title = titleOfSelectedItem();
    // Without a title the arrow is centred on the whole button; with one it stays in x 2 to 11,
    // clear of the text that starts at 15.
    const QRect arrow = title.isEmpty() ? rect() : QRect(2, 0, 10, height());
    VLSkinPainter::drawCentered(painter, arrow, QStringLiteral("titleBarPopup.png"));
    if (title.isEmpty())
        return;
    painter.setPen(QColor::fromRgbF(0.9, 0.9, 0.9));
    painter.setFont(font());
    const QRect text = rect().adjusted(15, 0, -2, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
}

void VLPopUpButton::popUp()
{
    if (!mMenu)
        return;
    // The hook runs before the selection is read, so the items or the selection it changes are the
    // ones shown.
    if (mWillPopUp)
        mWillPopUp();
    // The selected item is the menu's active one: Return at once chooses it again.
    mMenu->setActiveAction(selectedItem());
    // exec blocks until the menu closes and returns null when it is dismissed, which leaves the
    // selection as it was.
    QAction* chosen = mMenu->exec(mapToGlobal(QPoint(0, height())), selectedItem());
    if (!chosen)
        return;
    const int index = int(mMenu->actions().indexOf(chosen));
    // An item chosen in a submenu is not among the menu's own actions, so it is neither selected
    // nor reported.
    if (index < 0)
        return;
    selectItemAtIndex(index);
    emit itemSelected(index);
}
