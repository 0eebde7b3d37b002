#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class VLImageFlowView;

// What the cover row shows while it has no cover. With no album in the library at all: a
// picture of empty sleeves, "No albums yet", what to do about it, and the two ways in ("Open
// Library..." and "Add Music...") one click away. With albums that the search or the chosen
// playlist leaves out: that nothing matches, and how to get back. It lies over the cover-flow view
// and follows its size; refresh shows it while the view's data source shows no album and is not
// reading the library, and hides it as soon as albums are shown (the view's didReloadData calls
// it). Clicks outside the buttons go on to the view. Main thread only.
class VLEmptyStateView : public QWidget
{
    Q_OBJECT
public:
    explicit VLEmptyStateView(VLImageFlowView* flow);

    // The actions the buttons trigger; each button is enabled while its action is. Not owned.
    void setActions(QAction* openLibrary, QAction* addToLibrary);
    QPushButton* openLibraryButton() const { return mOpenLibrary; }
    QPushButton* addMusicButton() const { return mAddMusic; }

    // Shows the view when no album is shown (saying why), hides it otherwise.
    void refresh();
    // The search text the shown albums were narrowed with (empty: none); said when nothing
    // matches it. Takes effect at the next refresh.
    void setSearchText(const QString& text) { mSearchText = text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void bind(QPushButton* button, QAction* action);
    // Wraps the text to the row's width; leaves out the picture, then the hint, where the row is
    // too low for them.
    void fitToWidthAndHeight();

    VLImageFlowView* mFlow;
    QWidget* mPicture;
    QLabel* mTitle;
    QLabel* mText;
    QLabel* mHint;
    QPushButton* mOpenLibrary;
    QPushButton* mAddMusic;
    QString mSearchText;
};
