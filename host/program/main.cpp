// home-host: plays one visit to the Home panel in the stand-in host.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/host.h"
#include "host/program/visit.h"
#include "host/samples.h"
#include "host/scratch_home.h"

namespace {

constexpr int kUsageError = 2;
constexpr std::string_view kUsage = R"(Usage: home-host [--module FILE] [--samples FOLDER] [--messages] [--log]

Loads the Home panel module into a stand-in for its container, plays one whole
visit from sample files, and prints what the user would see. The module gets a
temporary home folder and a web service on the loopback interface.

  --module FILE     the module to load (default: RoriZazurOZ.so beside this program)
  --samples FOLDER  the sample files to play (default: host/samples in the sources)
  --messages        also show each raw message and web request
  --log             also show the module's log
  --help            show this text

Whatever carries a token or a password is masked.
Exit status: 0 if every step happened, 1 if not, 2 for a wrong command line.
)";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string module = host::defaultModulePath();
    std::filesystem::path samples = host::Samples::defaultFolder();
    bool messages = false;
    bool log = false;
    bool help = false;
};

Options parseOptions(std::span<char*> arguments) {
    Options options;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        const std::string name = *argument;
        const auto value = [&](const char* what) {
            if (++argument == arguments.end()) {
                throw UsageError(name + " needs " + what);
            }
            return *argument;
        };
        if (name == "--module") {
            options.module = value("a file");
        } else if (name == "--samples") {
            options.samples = value("a folder");
        } else if (name == "--messages") {
            options.messages = true;
        } else if (name == "--log") {
            options.log = true;
        } else if (name == "--help") {
            options.help = true;
        } else {
            throw UsageError("unknown option " + name);
        }
    }
    return options;
}

void run(const Options& options) {
    const host::ScratchHome home;
    host::Host host;
    host.exportSettings();
    // The invitations' requests carry the token, which the module sends only over https.
    host.serveHttps(home.path() / "web-service-root.pem");
    const host::Samples samples = host::Samples::load(options.samples, host.web.secureUrl());
    if (options.messages) {
        host.traceMessages(std::cout);
    }
    if (options.log) {
        host.traceLog(std::cout);
    }
    host::playVisit(host, host::loadModule(options.module), samples, std::cout);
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
    } catch (const UsageError& error) {
        std::cerr << "home-host: " << error.what() << "\n\n" << kUsage;
        return kUsageError;
    } catch (const std::exception& error) {
        std::cerr << "home-host: " << host::printable(error.what()) << '\n';
        return EXIT_FAILURE;
    }
}
