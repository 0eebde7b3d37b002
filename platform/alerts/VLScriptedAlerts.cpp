#include "VLScriptedAlerts.h"

VLAlertResponse VLScriptedAlerts::runAlert(const VLAlertRequest& request)
{
    mAlerts.push_back(request);
    if (mAlertAnswers.empty())
        return {};
    VLAlertResponse answer = mAlertAnswers.front();
    mAlertAnswers.pop_front();
    return answer;
}

std::optional<QString> VLScriptedAlerts::runOpenPanel(const VLOpenPanelRequest& request)
{
    mPanels.push_back(request);
    if (mPanelAnswers.empty())
        return std::nullopt;
    auto answer = mPanelAnswers.front();
    mPanelAnswers.pop_front();
    return answer;
}
