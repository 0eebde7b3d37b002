#pragma once

#include <QWidget>

// A container that draws nothing: what lies behind it shows through around its subviews.
class VLTransparentView : public QWidget
{
    Q_OBJECT
public:
    explicit VLTransparentView(QWidget* parent = nullptr) : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
    }
};
