/*
 * Builds a window around a read-only text view and keeps track of its place on the screen. The
 * stored frame is restored in the constructor, while the window is still hidden; later moves and
 * resizes go through saveFrame.
 */
#include "VLLogWindow.h"

#include "defaults/VLUserDefaults.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString kFrameName = QStringLiteral("Log");

} // namespace

VLLogWindow::VLLogWindow(VLUserDefaults& defaults, QWidget* parent)
    : QWidget(parent, Qt::Window), mDefaults(defaults)
{
    setWindowTitle(tr("Log"));
    resize(560, 320);
    auto* layout = new QVBoxLayout(this);
    mText = new QPlainTextEdit;
    mText->setReadOnly(true);
    layout->addWidget(mText);
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton(tr("Clear"));
    connect(clear, &QPushButton::clicked, mText, &QPlainTextEdit::clear);
    buttons->addStretch();
    buttons->addWidget(clear);
    layout->addLayout(buttons);
    if (const std::optional<QRect> frame = mDefaults.frameForName(kFrameName))
        setGeometry(*frame);
}

void VLLogWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void VLLogWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    saveFrame();
}

void VLLogWindow::saveFrame()
{
    // Qt delivers the events for a geometry set while hidden before the window counts as visible.
    // Skipping them means that only changes to a shown window are stored.
    if (!isVisible())
        return;
    try {
        mDefaults.saveFrame(kFrameName, geometry());
    } catch (const std::exception&) {
        // Kept for this run; written with the next change.
    }
}
