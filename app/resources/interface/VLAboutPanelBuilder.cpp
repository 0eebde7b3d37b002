/*
 * Builds the About panel once its owner asks for it, places it in the middle of the primary screen
 * and hands it to the main controller without showing it. The labels are stacked in one column,
 * and the panel's fixed size is taken from that column, so the layout must be complete before the
 * size is set and the size before the position.
 */
#include "VLMainInterface.h"
#include "controls/VLCloseKeys.h"
#include "core/VLMainController.h"
#include "images/VLImages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

void VLMainInterface::buildAboutPanel()
{
    // The window has no parent, so this pointer alone owns it; calling the method again destroys
    // the former panel.
    mAboutWindow = std::make_unique<QWidget>(nullptr, Qt::Dialog);
    QWidget* window = mAboutWindow.get();
    window->setWindowTitle(QObject::tr("About Vellicor"));
    window->setObjectName(QStringLiteral("aboutPanel"));
    VLAddCloseKeys(window);
    // The background rule finds the panel by its object name, so the two must change together. The
    // label colour applies to all labels, and the credits and the licence override it with style
    // sheets of their own.
    window->setStyleSheet(QStringLiteral(
        "#aboutPanel { background: rgb(36,36,39); } QLabel { color: rgb(220,220,224); }"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(36, 24, 36, 24);
    layout->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(VLImages::pixmapNamed(QStringLiteral("NSApplicationIcon"))
                        .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QStringLiteral("Vellicor"));
    QFont nameFont = name->font();
    nameFont.setPointSize(16);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    // VL_VERSION has to be a string literal, because QStringLiteral accepts nothing else.
    auto* version = new QLabel(QObject::tr("Version %1").arg(QStringLiteral(VL_VERSION)));
    version->setAlignment(Qt::AlignCenter);
    auto* credits = new QLabel(
        QObject::tr("A companion for your music player:\nbrowse by cover, control from the tray,\n"
                    "scrobble to Last.fm with Plaudex."));
    credits->setAlignment(Qt::AlignCenter);
    credits->setStyleSheet(QStringLiteral("color: rgb(160,160,166);"));
    auto* license = new QLabel(QObject::tr("Copyright \u00a9 2026 The Vellicor developers.\n"
                                           "Vellicor and Plaudex are free software\n"
                                           "under the MIT licence."));
    license->setObjectName(QStringLiteral("aboutLicense"));
    license->setAlignment(Qt::AlignCenter);
    license->setStyleSheet(QStringLiteral("color: rgb(130,130,136); font-size: 10px;"));
    // The casts give the list a single element type, QWidget*. Its order is the order from top to
    // bottom.
    for (QWidget* widget :
         {static_cast<QWidget*>(icon), static_cast<QWidget*>(name), static_cast<QWidget*>(version),
          static_cast<QWidget*>(credits), static_cast<QWidget*>(license)})
        layout->addWidget(widget);
    // At least 300 wide, with the height left to the contents: a hint of 260 by 340 becomes 300 by
    // 340.
    window->setFixedSize(window->sizeHint().expandedTo(QSize(300, 0)));
    // Without a screen the position is left to the window system. On an available area of 1920 by
    // 1040 at the origin, a panel of 300 by 340 goes to (959 - 149, 519 - 169), which is (810,
    // 350).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    // The controller gets a plain pointer while the ownership stays here, so the pointer is valid
    // only as long as mAboutWindow holds this panel.
    mController->aboutWin = window;
}
