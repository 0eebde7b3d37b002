#include "VLHotKeysPane.h"

#include "VLPrefsController.h"
#include "hotkeys/VLShortcutRecorder.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

struct Row {
    VLShortcutRecorder* VLPrefsController::*outlet;
    const char* title;
};

// A titled group with a recorder for each row, made into the controller's outlets.
void addSection(QVBoxLayout* pane, const QString& title, std::initializer_list<Row> rows,
                VLPrefsController& controller)
{
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    int line = 0;
    for (const Row& row : rows) {
        auto* recorder = new VLShortcutRecorder;
        recorder->setMinimumWidth(190);
        controller.*row.outlet = recorder;
        auto* label = new QLabel(QCoreApplication::translate("VLHotKeysPane", row.title));
        label->setBuddy(recorder);
        grid->addWidget(label, line, 0);
        grid->addWidget(recorder, line, 1);
        ++line;
        // The field's refusal, whole, under its row while the field shows it.
        auto* refusal = new QLabel;
        refusal->setObjectName(QStringLiteral("refusal"));
        refusal->setWordWrap(true);
        refusal->setStyleSheet(QStringLiteral("color: rgb(235, 110, 90);"));
        refusal->hide();
        grid->addWidget(refusal, line, 0, 1, 2);
        ++line;
        QObject::connect(recorder, &VLShortcutRecorder::messageChanged, refusal,
                         [refusal](const QString& message) {
                             refusal->setText(message);
                             refusal->setVisible(!message.isEmpty());
                         });
    }
    pane->addWidget(box);
}

} // namespace

VLHotKeysPane::VLHotKeysPane(VLPrefsController& c, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hotKeysPane"));
    auto* layout = new QVBoxLayout(this);
    using P = VLPrefsController;
    addSection(layout, tr("Playback"),
               {{&P::playKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Play or pause")},
                {&P::nextKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Next track")},
                {&P::prevKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Previous track")},
                {&P::stopKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Stop")},
                {&P::shuffleKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Shuffle on or off")},
                {&P::repeatKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Next repeat mode")}},
               c);
    addSection(
        layout, tr("Volume and rating"),
        {{&P::volUpKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Volume up")},
         {&P::volDownKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Volume down")},
         {&P::muteKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Mute")},
         {&P::ratingUpKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Raise the rating")},
         {&P::ratingDownKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Lower the rating")}},
        c);
    addSection(
        layout, tr("Windows"),
        {{&P::vellicorKeyRecorder, QT_TRANSLATE_NOOP("VLHotKeysPane", "Show or hide the browser")},
         {&P::nowPlayingKeyRecorder,
          QT_TRANSLATE_NOOP("VLHotKeysPane", "Show or hide the now-playing window")},
         {&P::iTunesKeyRecorder,
          QT_TRANSLATE_NOOP("VLHotKeysPane", "Show or hide the media player")}},
        c);
    auto* note = new QLabel(tr("The hot keys work whatever program is in front. Click a field "
                               "and type the combination; Backspace empties it."));
    note->setObjectName(QStringLiteral("paneNote"));
    note->setWordWrap(true);
    // In line with the sections' rows.
    note->setContentsMargins(18, 0, 18, 4);
    layout->addWidget(note);
    layout->addStretch();
}
