/*
 * Stands in for the dialogs: it records each request, runs the test's hook inside a modal session,
 * then takes the next answer from the queue.
 */
#include "VLScriptedAlerts.h"

#include "application/VLModalSession.h"

VLAlertResponse VLScriptedAlerts::runAlert(const VLAlertRequest& request)
{
    if (VLModalSession::isEnding())
        return {};
    const VLModalSession shown;
    mAlerts.push_back(request);
    if (mWhileShown)
        mWhileShown();
    // When the hook has caused cancelAll, the scripted answer is not used up; it stays queued for
    // a later alert.
    if (mAlertAnswers.empty() || VLModalSession::isEnding())
        return {};
    VLAlertResponse answer = mAlertAnswers.front();
    mAlertAnswers.pop_front();
    return answer;
}

std::optional<QString> VLScriptedAlerts::runOpenPanel(const VLOpenPanelRequest& request)
{
    if (VLModalSession::isEnding())
        return std::nullopt;
    const VLModalSession shown;
    mPanels.push_back(request);
    if (mWhileShown)
        mWhileShown();
    if (mPanelAnswers.empty() || VLModalSession::isEnding())
        return std::nullopt;
    auto answer = mPanelAnswers.front();
    mPanelAnswers.pop_front();
    return answer;
}
