#pragma once

#include <QFont>
#include <QWidget>

// The full-screen info bar: the selected album's title (upper line, white) and artist (lower
// line, grey), centred, in a large bold font over a clear background, cut at the end when too
// long. Never takes the keyboard. Main thread only.
class InfoView : public QWidget
{
    Q_OBJECT
public:
    explicit InfoView(const QRect& frame, QWidget* parent = nullptr);

    void setTitleAndSubtitle(const QString& title, const QString& subtitle);
    QString title() const { return mTitle; }
    QString subtitle() const { return mSubtitle; }
    static bool acceptsFirstResponder() { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont mFont;
    QString mTitle;
    QString mSubtitle;
};
