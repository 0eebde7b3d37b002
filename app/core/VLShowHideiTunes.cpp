/*
 * Toggles the player between hidden and active; a VLScriptingError from these calls is logged here
 * and does not reach the caller.
 */
#include "VLShowHideiTunes.h"

#include "log/VLLog.h"
#include "player/VLPlayerApplication.h"
#include "player/VLScriptingError.h"

void ShowHideiTunes(VLPlayerApplication& iTunes, bool frontmost)
{
    try {
        if (!iTunes.isRunning())
            return;
        if (frontmost)
            iTunes.hide();
        else
            iTunes.activate();
    } catch (const VLScriptingError& error) {
        VLLogf(0, QStringLiteral("%@"), error.description());
    }
}
