#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "applet/host_api.h"

namespace RoriZazurOZ {

// A handler's reply. Both constructors are implicit, so a handler can `return "Success";` or return a built string.
class ProcessMessageOutput {
public:
    ProcessMessageOutput() = default;
    // Keeps the pointer: `staticText` must live as long as the module. Never pass a c_str().
    ProcessMessageOutput(const char* staticText) : m_staticOutput(staticText) {}
    ProcessMessageOutput(std::string text) : m_output(std::move(text)) {}

    // Hands the reply to the host. A built text goes out as a copy, with freeOutputBuffer in `*freeReply`; static and
    // empty texts leave null there. Without a slot the copy stays ours, until this thread's next such call.
    const char* GetOutput(FreeBufferFn* freeReply) const;

    bool HasOutputData() const;
    std::string GetOutputStr() const;

private:
    std::string_view text() const;

    std::string m_output;
    const char* m_staticOutput = nullptr;
};

// Releases a copy made by GetOutput. Always true.
bool freeOutputBuffer(const void* buffer);

}  // namespace RoriZazurOZ
