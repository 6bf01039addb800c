#pragma once

#include <stdexcept>
#include <utility>

#include "support/panel_test.h"

namespace support {

// A PanelTest whose module is the one linked into the test program, so that the test can reach the module's own
// objects, such as its clock. Their state lasts as long as the process, which can therefore run only one such test.
class LinkedPanelTest : public PanelTest {
protected:
    ::host::EntryPoints entryPoints() override {
        static bool bUsed = false;
        if (std::exchange(bUsed, true)) {
            throw std::logic_error("this test needs a process of its own: run it with ctest or --gtest_filter");
        }
        return {&::initialize, &::processMessage, &::finalize};
    }
};

}  // namespace support
