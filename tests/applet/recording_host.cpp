#include "applet/recording_host.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

#include <gtest/gtest.h>

#include "applet/log.h"

namespace RoriZazurOZ {
namespace {

RecordingHost* current = nullptr;

bool freeReply(const void* reply) {
    --current->unfreedReplies;
    std::free(const_cast<void*>(reply));
    return true;
}

const char* receive(const MessageStruct* message, FreeBufferFn* freeSlot) {
    EXPECT_EQ(message->version, 2);
    current->received.emplace_back(*message);
    *freeSlot = freeReply;  // also beside a null reply, where it must not be called
    if (!current->reply) {
        return nullptr;
    }
    ++current->unfreedReplies;
    return strdup(current->reply->c_str());
}

[[gnu::format(printf, 6, 7)]] void logLine(int level, const char* module, const char* component, const char*,
                                           const char*, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (module == std::string("RoriZazurOZ")) {
        current->log.push_back(std::to_string(level) + " [" + component + "] " + text);
    }
}

}  // namespace

RecordingHost::RecordingHost() : callbacks{.sendMessageFn = receive, .logMessageFn = logLine} {
    current = this;
    gateway.registerHost(&callbacks);
}

RecordingHost::~RecordingHost() {
    EXPECT_EQ(unfreedReplies, 0);
    kLogMessageFnPtr = nullptr;
    TavikUtils::SetLogger(nullptr, nullptr);
    current = nullptr;
}

std::string compact(const std::string& xml) {
    const std::string flat = std::regex_replace(xml, std::regex(R"(\n *)"), "");
    return std::regex_replace(flat, std::regex(R"(<(\w+)></\1>)"), "<$1/>");
}

void PrintTo(const MessageObject& message, std::ostream* out) {
    *out << compact(message.ConvertToXMLString());
}

}  // namespace RoriZazurOZ
