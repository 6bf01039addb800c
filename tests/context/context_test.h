#pragma once

#include "context/global_context.h"
#include "support/linked_panel_test.h"

namespace RoriZazurOZ {

// For tests that call the context's own operations. `context` may be used once the module has started.
class ContextTest : public support::LinkedPanelTest {
protected:
    static GlobalContext& context() { return *GlobalContext::GetInstance(); }
};

}  // namespace RoriZazurOZ
