/*
 * Gives the window one action per key; the window owns both, and each calls close(), so a close
 * event handler still has its say.
 */
#include "VLCloseKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

void VLAddCloseKeys(QWidget* window)
{
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* close = new QAction(window);
        close->setShortcut(keys);
        close->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(close, &QAction::triggered, window, &QWidget::close);
        window->addAction(close);
    }
}
