/*
 * Shows one settings pane at a time under a row of checkable buttons and remembers both the chosen
 * pane and the window's frame. A pane's index in the stack is also the id of its button, so a
 * click leads straight to selectPane, which switches the stack, checks the button and stores the
 * index. Panes have to be added before selectRecentPane is called, since an index without a pane
 * falls back to the first. Failed writes to the settings are swallowed, so the window keeps
 * working without them.
 */
#include "VLPrefsWindow.h"

#include "VLPrefsController.h"
#include "defaults/VLUserDefaults.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QString kFrameName = QStringLiteral("Preferences");
}

VLPrefsWindow::VLPrefsWindow(VLUserDefaults& defaults, QWidget* parent)
    : QWidget(parent, Qt::Window), mDefaults(defaults), mToolbar(new QHBoxLayout),
      mButtons(new QButtonGroup(this)), mPanes(new QStackedWidget)
{
    setObjectName(QStringLiteral("preferencesWindow"));
    setWindowTitle(tr("Preferences"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QFrame;
    toolbar->setObjectName(QStringLiteral("paneSwitcher"));
    toolbar->setLayout(mToolbar);
    mToolbar->setContentsMargins(10, 6, 10, 6);
    mToolbar->setSpacing(4);
    // This stretch stays the last item of the row and pushes the buttons to the left; addPane
    // counts on it.
    mToolbar->addStretch();
    layout->addWidget(toolbar);
    layout->addWidget(mPanes, 1);
    mButtons->setExclusive(true);
    // idClicked comes only from clicks, so the setChecked call in selectPane does not lead back
    // here.
    connect(mButtons, &QButtonGroup::idClicked, this, &VLPrefsWindow::selectPane);
    if (const std::optional<QRect> frame = mDefaults.frameForName(kFrameName))
        setGeometry(*frame);
}

int VLPrefsWindow::addPane(const QIcon& icon, const QString& title, QWidget* pane)
{
    const int index = mPanes->addWidget(pane);
    auto* button = new QToolButton;
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setText(title);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setMinimumWidth(72);
    mButtons->addButton(button, index);
    // Inserts before the closing stretch: the first button goes to position 0, the second to
    // position 1, so the buttons follow the order of the panes.
    mToolbar->insertWidget(mToolbar->count() - 1, button);
    return index;
}

void VLPrefsWindow::selectPane(int index)
{
    // With three panes an index of 5 becomes 0, and 0 is what gets stored. With no panes even 0 is
    // invalid, hence the second test before the button is used.
    if (index < 0 || index >= mPanes->count())
        index = 0;
    if (mPanes->count() == 0)
        return;
    mPanes->setCurrentIndex(index);
    mButtons->button(index)->setChecked(true);
    try {
        mDefaults.setObject(VLRecentPrefsPaneKey, index);
    } catch (const std::exception&) {
        // Remembered for this run only.
    }
}

void VLPrefsWindow::selectRecentPane()
{
    selectPane(int(mDefaults.integerForKey(VLRecentPrefsPaneKey)));
}

int VLPrefsWindow::selectedPane() const
{
    // -1 as long as no pane has been added.
    return mPanes->currentIndex();
}

int VLPrefsWindow::paneCount() const
{
    return mPanes->count();
}

QToolButton* VLPrefsWindow::paneButton(int index) const
{
    // Null for an index without a button.
    return qobject_cast<QToolButton*>(mButtons->button(index));
}

void VLPrefsWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void VLPrefsWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    saveFrame();
}

void VLPrefsWindow::saveFrame()
{
    // Moves and resizes of a hidden window are not the user's, so they must not replace the stored
    // frame. geometry() leaves out the window decorations, as the constructor's setGeometry does,
    // so the window does not creep from one run to the next.
    if (!isVisible())
        return;
    try {
        mDefaults.saveFrame(kFrameName, geometry());
    } catch (const std::exception&) {
        // Kept in memory; the next move writes it again.
    }
}
