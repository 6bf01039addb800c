// home-host: runs the module in the stand-in host.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/host.h"

namespace {

constexpr int kUsageError = 2;
constexpr std::string_view kUsage = R"(Usage: home-host [--module FILE]

Runs the Home panel module in a stand-in for its container.

  --module FILE  the module to load (default: RoriZazurOZ.so beside this program)
  --help         show this text
)";

struct Options {
    std::string module = std::filesystem::read_symlink("/proc/self/exe").replace_filename("RoriZazurOZ.so");
    bool help = false;
};

Options parseOptions(std::span<char*> arguments) {
    Options options;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        const std::string name = *argument;
        if (name == "--help") {
            options.help = true;
        } else if (name != "--module") {
            throw std::invalid_argument("unknown option " + name);
        } else if (++argument == arguments.end()) {
            throw std::invalid_argument(name + " needs a file");
        } else {
            options.module = *argument;
        }
    }
    return options;
}

void run(const Options& options) {
    host::Host host;
    host.exportSettings();
    host.start(host::loadModule(options.module));
    std::cout << "initialised " << options.module << '\n';

    host.container.signIn();
    std::cout << "signed in as " << host::kUserId << '\n';

    if (!host.stop()) {
        throw host::Missing("the module's finalisation");
    }
    std::cout << "finalised after " << host.messages.count() << " messages from the module\n";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parseOptions(std::span(argv, argc).subspan(1));
        if (options.help) {
            std::cout << kUsage;
        } else {
            run(options);
        }
        return EXIT_SUCCESS;
    } catch (const std::invalid_argument& error) {
        std::cerr << "home-host: " << error.what() << "\n\n" << kUsage;
        return kUsageError;
    } catch (const std::exception& error) {
        std::cerr << "home-host: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
