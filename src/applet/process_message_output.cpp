#include "applet/process_message_output.h"

#include <cstdlib>
#include <cstring>

namespace RoriZazurOZ {
namespace {

// The last built reply on this thread that went to a host without a slot for the free function.
thread_local std::string lentReply;

}  // namespace

const char* ProcessMessageOutput::GetOutput(FreeBufferFn* freeReply) const {
    if (freeReply != nullptr) {
        *freeReply = nullptr;
    }
    if (m_staticOutput != nullptr) {
        return m_staticOutput;
    }
    if (m_output.empty()) {
        return "";
    }
    if (freeReply == nullptr) {
        lentReply = m_output;
        return lentReply.c_str();
    }
    const char* const copy = strdup(m_output.c_str());
    if (copy == nullptr) {
        return "";
    }
    *freeReply = freeOutputBuffer;
    return copy;
}

bool ProcessMessageOutput::HasOutputData() const {
    return !text().empty();
}

std::string ProcessMessageOutput::GetOutputStr() const {
    return std::string(text());
}

std::string_view ProcessMessageOutput::text() const {
    return m_staticOutput != nullptr ? std::string_view(m_staticOutput) : std::string_view(m_output);
}

bool freeOutputBuffer(const void* buffer) {
    std::free(const_cast<void*>(buffer));
    return true;
}

}  // namespace RoriZazurOZ
