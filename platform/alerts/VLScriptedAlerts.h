#pragma once

#include "VLAlerts.h"

#include <deque>
#include <functional>
#include <vector>

// Answers alerts and panels from a script, for tests, and keeps what was shown. Alerts with no
// scripted answer get the first button; panels with none are cancelled. Each alert and panel is a
// modal session while it is up; when the program is quitting (VLModalSession::isEnding) it is not
// shown and answers as cancelled (the first button).
class VLScriptedAlerts : public VLAlerts
{
public:
    VLAlertResponse runAlert(const VLAlertRequest& request) override;
    std::optional<QString> runOpenPanel(const VLOpenPanelRequest& request) override;

    void answerNextAlert(VLAlertResponse response) { mAlertAnswers.push_back(response); }
    void answerNextPanel(std::optional<QString> path) { mPanelAnswers.push_back(std::move(path)); }
    // Runs while each later alert or panel is up, as the user's other doings would (a test sends
    // a terminate request from here).
    void setWhileShown(std::function<void()> work) { mWhileShown = std::move(work); }

    const std::vector<VLAlertRequest>& alertsShown() const { return mAlerts; }
    const std::vector<VLOpenPanelRequest>& panelsShown() const { return mPanels; }

private:
    std::deque<VLAlertResponse> mAlertAnswers;
    std::deque<std::optional<QString>> mPanelAnswers;
    std::vector<VLAlertRequest> mAlerts;
    std::vector<VLOpenPanelRequest> mPanels;
    std::function<void()> mWhileShown;
};
