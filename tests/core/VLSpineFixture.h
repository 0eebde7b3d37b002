#pragma once

#include "VLTestPlatform.h"
#include "application/VLApplication.h"

#include <gtest/gtest.h>
#include <memory>

class VLEmbeddedPlayer;
class VLMainController;
class VLMainInterface;

// The program as the process entry assembles it, on the test services: the demo library in a
// fresh home, the embedded player running it, the main interface built by its builder (real
// windows and outlets) and the application object.
class VLSpineFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the interface (awakeFromNib runs); launch() also finishes launching.
    void build();
    void launch();
    // The embedded player plays its library from the first track.
    void play();

    VLMainController& controller();

    VLTestPlatform services;
    std::shared_ptr<VLEmbeddedPlayer> iTunes;
    std::unique_ptr<VLApplication> application;
    std::unique_ptr<VLMainInterface> interface;
};
