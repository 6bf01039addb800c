#include "host/module.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace host {
namespace {

constexpr int kMessageVersion = 2;

template <typename Function>
void resolve(void* library, const std::string& path, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        throw std::runtime_error(path + " is not a panel module: it does not export " + name);
    }
}

}  // namespace

std::string defaultModulePath() {
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename("RoriZazurOZ.so");
}

EntryPoints loadModule(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) {
        throw std::runtime_error("there is no module at " + path);
    }
    // A bare file name would make dlopen search the system's library folders.
    void* library = dlopen(std::filesystem::absolute(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
    }
    EntryPoints entries{.path = path, .library = library};
    resolve(library, path, "initialize", entries.initialize);
    resolve(library, path, "processMessage", entries.processMessage);
    resolve(library, path, "finalize", entries.finalize);
    return entries;
}

void unloadModule(EntryPoints& module) {
    void* library = std::exchange(module, {}).library;
    if (library != nullptr && dlclose(library) != 0) {
        throw std::runtime_error(std::string("cannot unload the module: ") + dlerror());
    }
}

std::string ModuleLink::send(const std::string& sourceId, const std::string& name, const std::string& body) {
    const SendMessageFn deliver = m_processMessage;
    if (deliver == nullptr) {
        throw std::logic_error("no module has been started to take " + name);
    }
    const MessageStruct message{
        .version = kMessageVersion,
        .targetType = "Applet",
        .targetID = applet::kModule,
        .targetVersion = applet::kVersion,
        .targetInstanceID = applet::kModuleInstance,
        .sourceID = sourceId.c_str(),
        .sourceVersion = applet::kVersion,
        .sourceInstanceID = applet::kPeerInstance,
        .message = name.c_str(),
        .xmlData = body.c_str(),
        .enableLog = 1,
        .requestID = "",
    };
    if (m_bRecording) {
        sent.add(Message::from(message));
    }

    FreeBufferFn freeReply = nullptr;
    const char* text = [&] {
        const CallingIn callingIn;
        return deliver(&message, &freeReply);
    }();
    std::string reply = text != nullptr ? text : "";
    if (freeReply != nullptr) {
        freeReply(text);
    }
    return reply;
}

}  // namespace host
