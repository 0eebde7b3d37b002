#pragma once

#include "LibraryFixture.h"
#include "LibraryTestDoubles.h"
#include "VLTestPlatform.h"
#include "library/VLDataManager.h"

#include <memory>

// A test platform over a fresh home, a library file named by "iTunesLibraryPath", and a data
// manager made as the main controller makes it.
struct LibrarySetup {
    VLTestPlatform platform;
    RecordingDelegate delegate;
    RecordingBrowser browser;
    QString libraryPath = platform.home.path() + QStringLiteral("/Library.xml");
    std::unique_ptr<VLDataManager> manager;

    explicit LibrarySetup(const VLPlistValue& library)
    {
        fixture::write(libraryPath, library);
        platform.defaults.setObject(QStringLiteral("iTunesLibraryPath"), libraryPath);
        makeManager();
    }

    void makeManager()
    {
        manager = std::make_unique<VLDataManager>(platform.platform(), delegate, browser);
        browser.shown = [this] { return manager->numberOfItemsInImageFlow(); };
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (const auto& item : manager->filteredFlowItems())
            titles << item->imageTitle();
        return titles;
    }
};
