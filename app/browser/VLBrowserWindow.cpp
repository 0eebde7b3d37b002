#include "VLBrowserWindow.h"

#include "VLImageFlowView.h"
#include "VLTitleBarView.h"
#include "controls/VLAutoresizingView.h"
#include "defaults/VLUserDefaults.h"
#include "library/VLDataManager.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QPainter>

VLBrowserWindow::VLBrowserWindow(const QRect& contentRect)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QString());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(400, 81);
    mTitleBar = new VLTitleBarView(this);
    mContentView = new VLAutoresizingView(this);
    setGeometry(contentRect.x(), contentRect.y(), contentRect.width(),
                contentRect.height() + VLTitleBarView::kHeight);
    layoutContent();
    connect(mTitleBar->closeButton(), &QAbstractButton::clicked, this, &VLBrowserWindow::orderOut);
    hide();
}

void VLBrowserWindow::orderBack()
{
    if (isVisible())
        return;
    if (tickerView)
        tickerView->show();
    show();
    raise();
    activateWindow();
}

void VLBrowserWindow::orderOut()
{
    hide();
    if (tickerView)
        tickerView->hide();
    if (imageFlowView && imageFlowView->dataSource())
        imageFlowView->dataSource()->syncIfNeeded();
}

void VLBrowserWindow::setFrameAutosaveName(const QString& name, VLUserDefaults* defaults)
{
    mFrameName = name;
    mDefaults = defaults;
}

bool VLBrowserWindow::setFrameUsingName(const QString& name)
{
    if (!mDefaults)
        return false;
    const std::optional<QRect> frame = mDefaults->frameForName(name);
    if (!frame || frame->width() <= 0 || frame->height() <= 0)
        return false;
    setFrame(*frame);
    return true;
}

void VLBrowserWindow::setFrame(const QRect& frame)
{
    setGeometry(frame);
    layoutContent();
}

void VLBrowserWindow::layoutContent()
{
    mTitleBar->setGeometry(0, 0, width(), VLTitleBarView::kHeight);
    mTitleBar->layoutSubviews();
    mContentView->setGeometry(0, VLTitleBarView::kHeight, width(),
                              qMax(0, height() - VLTitleBarView::kHeight));
    mContentView->layoutSubviews();
}

void VLBrowserWindow::saveFrame()
{
    if (!mDefaults || mFrameName.isEmpty() || !isVisible())
        return;
    try {
        mDefaults->saveFrame(mFrameName, geometry());
    } catch (const std::exception&) {
        // The frame is kept in memory; the next change tries to write it again.
    }
}

void VLBrowserWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
    saveFrame();
    emit didResize();
}

void VLBrowserWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void VLBrowserWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    orderOut();
}

void VLBrowserWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 20, 22));
}
