/*
 * Test doubles for the two interfaces the data manager talks to. Both keep what they were called
 * with in public fields that a test reads afterwards, and both take their answers from fields the
 * test sets beforehand, such as `adopt`, `selected` or `fullScreen`.
 */
#pragma once

#include "library/VLDataManagerDelegate.h"
#include "library/VLImageFlowBrowser.h"

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// Records what the data manager tells the main controller.
struct RecordingDelegate : VLDataManagerDelegate {
    void refreshPlaylistsMenu() override { calls << QStringLiteral("refreshPlaylistsMenu"); }
    void applyFilterWithSearchString() override
    {
        calls << QStringLiteral("applyFilterWithSearchString");
    }
    void revealCurrentAlbum() override { calls << QStringLiteral("revealCurrentAlbum"); }
    void showHideSplitView() override { calls << QStringLiteral("showHideSplitView"); }
    void terminate() override { calls << QStringLiteral("terminate"); }
    bool adoptLibrary(const QString& path) override
    {
        adopted << path;
        // Calling an empty std::function would throw, so it is tested first; the path is already
        // recorded by then, even if refused.
        return adopt ? adopt(path) : false;
    }

    QStringList calls;
    QStringList adopted;                       // the paths handed to adoptLibrary
    std::function<bool(const QString&)> adopt; // what adoptLibrary does; none: refuses
};

// A cover-flow view that keeps a selection within the count its data source reports.
struct RecordingBrowser : VLImageFlowBrowser {
    void reloadData() override { ++reloads; }
    int selectedIndex() const override { return selected; }
    void setSelectedIndex(int index) override
    {
        // Recorded before the range check: a request for -1 shows up here while `selected` stays
        // as it was.
        requested.push_back(index);
        if (index >= 0 && index < shown())
            selected = index;
    }
    void keepSelection(int index, bool sameAlbum) override
    {
        kept.push_back({index, sameAlbum});
        if (index >= 0 && index < shown())
            selected = index;
    }
    bool isWindowVisible() const override { return windowVisible; }
    bool isFullScreen() const override { return fullScreen; }
    void showMenu() override { ++menusShown; }

    // With this default of 0 no index is in range, so the selection cannot move until a test
    // supplies a count.
    std::function<int()> shown = [] { return 0; };
    int selected = 0;
    std::vector<int> requested;
    std::vector<std::pair<int, bool>> kept; // keepSelection's (index, sameAlbum)
    int reloads = 0;
    int menusShown = 0;
    bool windowVisible = false;
    bool fullScreen = false;
};
