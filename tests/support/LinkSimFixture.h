#pragma once
// The link, a test window and a simulated kit on virtual time.

#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "support/TestLinkHost.h"

#include <gtest/gtest.h>

class LinkSimFixture : public ::testing::Test {
protected:
    VirtualClock clock;
    SimulatedKit kit{clock};
    TestLinkHost host;
    AdapterLink link{kit, host};
    TestWindow window{link, host};

    // Lets the kit deliver its callbacks, then runs the window work they posted.
    void settle() {
        kit.sync();
        window.runPosted();
    }
};
