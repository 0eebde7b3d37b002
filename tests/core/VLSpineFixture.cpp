/*
 * Brings the program up in stages on the test services and takes it down again, so a test can stop
 * after build or go on through launch.
 */
#include "VLSpineFixture.h"

#include "DemoLibraryWriter.h"
#include "VLMainInterface.h"
#include "core/VLMainController.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerSource.h"
#include "player/embedded/VLEmbeddedPlayer.h"

void VLSpineFixture::SetUp()
{
    DemoLibraryWriter(services.home.dataHome()).write();
    iTunes = std::make_shared<VLEmbeddedPlayer>(services.platform());
    iTunes->launch();
}

void VLSpineFixture::TearDown()
{
    // The interface was built with a reference to the application, so it goes first.
    interface.reset();
    application.reset();
    if (iTunes)
        iTunes->quit();
    iTunes.reset();
}

void VLSpineFixture::build()
{
    application = std::make_unique<VLApplication>();
    interface = std::make_unique<VLMainInterface>(services.platform(), *application, iTunes);
}

void VLSpineFixture::launch()
{
    build();
    application->finishLaunching();
    // Work already due on the test clock runs before launch returns.
    services.clock.runDue();
}

void VLSpineFixture::play()
{
    iTunes->sources().front()->playlists().front()->playOnce(false);
}

VLMainController& VLSpineFixture::controller()
{
    return interface->mainController();
}
