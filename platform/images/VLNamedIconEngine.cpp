/*
 * Holds just a picture name until a drawing, pixmap or size request arrives, then builds a QIcon
 * from the picture's files and forwards the request to it. Those requests go through icon(), which
 * builds at the first call and returns the same object afterwards.
 */
#include "VLNamedIconEngine.h"

#include "VLImages.h"

VLNamedIconEngine::VLNamedIconEngine(QString name) : mName(std::move(name)) {}

QIcon& VLNamedIconEngine::icon()
{
    if (!mIcon) {
        // Straight from the pictures, not through VLImages' cache: the icon's pixmaps are the
        // only decoded copy.
        mIcon.emplace();
        mIcon->addFile(VLImages::resourcePath(mName));
        // The twice-size version is optional; without it the icon has the plain picture alone.
        if (const QString retina = VLImages::retinaName(mName); VLImages::exists(retina))
            mIcon->addFile(VLImages::resourcePath(retina));
    }
    return *mIcon;
}

void VLNamedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                              QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap VLNamedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

QPixmap VLNamedIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                        qreal scale)
{
    return icon().pixmap(size, scale, mode, state);
}

QSize VLNamedIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> VLNamedIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

QIconEngine* VLNamedIconEngine::clone() const
{
    // The caller owns the copy. A QIcon already built is shared with it; otherwise the copy builds
    // its own at its first use.
    return new VLNamedIconEngine(*this);
}

QString VLNamedIconEngine::key() const
{
    return QStringLiteral("VLNamedIconEngine");
}

bool VLNamedIconEngine::isNull()
{
    // Asks the resources rather than mIcon, so a null test does not build the icon.
    return !VLImages::exists(mName);
}
