#include "VLHotKeysPane.h"

#include "VLPrefsController.h"
#include "hotkeys/VLShortcutRecorder.h"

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
        auto* label = new QLabel(QObject::tr(row.title));
        label->setBuddy(recorder);
        grid->addWidget(label, line, 0);
        grid->addWidget(recorder, line, 1);
        ++line;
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
               {{&P::playKeyRecorder, "Play or pause"},
                {&P::nextKeyRecorder, "Next track"},
                {&P::prevKeyRecorder, "Previous track"},
                {&P::stopKeyRecorder, "Stop"},
                {&P::shuffleKeyRecorder, "Shuffle on or off"},
                {&P::repeatKeyRecorder, "Next repeat mode"}},
               c);
    addSection(layout, tr("Volume and rating"),
               {{&P::volUpKeyRecorder, "Volume up"},
                {&P::volDownKeyRecorder, "Volume down"},
                {&P::muteKeyRecorder, "Mute"},
                {&P::ratingUpKeyRecorder, "Raise the rating"},
                {&P::ratingDownKeyRecorder, "Lower the rating"}},
               c);
    addSection(layout, tr("Windows"),
               {{&P::vellicorKeyRecorder, "Show or hide the browser"},
                {&P::nowPlayingKeyRecorder, "Show or hide the now-playing window"},
                {&P::iTunesKeyRecorder, "Show or hide the media player"}},
               c);
    auto* note = new QLabel(tr("The hot keys work whatever program is in front. Click a field "
                               "and type the combination; Backspace empties it."));
    note->setObjectName(QStringLiteral("paneNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
}
