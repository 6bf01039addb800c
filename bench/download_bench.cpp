// Downloads one file through the library's public interface and prints how long that took.
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "download/engine/download_library.h"

namespace {

// Turns the command line into one set of parameters, runs one download with it, and derives the
// exit status from how far that got. A wrong command line ends the program before the library is
// touched. After that, each step runs only if the one before it succeeded, while both handles are
// closed on success and failure alike.
constexpr int kExitUsage = 2;

std::optional<brakk::DLEParams> parseArguments(std::span<char*> arguments) {
    brakk::DLEParams params;
    std::vector<std::string_view> positional;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string_view argument = *next++;
        if (argument == "--single-stream") {
            params.preference.singleStream = true;
        } else if (argument == "--fixed-threads") {
            params.adaptiveThreads = false;
        } else if (argument == "--threads" && next != arguments.end()) {
            // Reached only when a value follows; a trailing `--threads` falls through to the
            // unknown options and is refused.
            const std::string_view count = *next++;
            // Parsing has to stop at the end of the text: for "8x" it stops at the x, and the
            // command line is refused.
            if (std::from_chars(count.begin(), count.end(), params.preference.threadCount).ptr != count.end()) {
                return std::nullopt;
            }
        } else if (argument.starts_with("--")) {
            return std::nullopt;
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 2) {
        return std::nullopt;
    }
    params.serverFullPath = positional[0];
    params.targetFolder = positional[1];
    return params;
}

bool download(brakk::FileDownloader& downloader, const brakk::DLEParams& params) {
    const bool ready = downloader.init(params) == brakk::DLE_OK;
    // The clock starts after `init`, so that setting up the downloader doesn't count towards the
    // time.
    const auto startTime = std::chrono::steady_clock::now();
    const bool completed =
        ready && downloader.start() == brakk::DLE_OK && downloader.waitUntilEnded() == brakk::DownloadState::COMPLETED;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - startTime;

    brakk::DownloadProgress progress;
    // Progress is read on failure too, so that a broken download still reports the bytes it got.
    downloader.getProgress(progress);
    std::printf("%" PRIu64 " bytes in %.6f seconds\n", progress.downloadedBytes, elapsed.count());
    if (!completed) {
        brakk::ErrorStruct error;
        downloader.getError(error);
        std::fprintf(stderr, "download failed: error %d, status %d %s\n", error.errorCode, error.statusCode,
                     error.errorMessage.c_str());
    }
    return completed;
}

}  // namespace

int main(int argc, char** argv) {
    const auto params = parseArguments(std::span(argv, argc).subspan(1));
    if (!params) {
        std::fputs("usage: download-bench URL FOLDER [--single-stream] [--threads N] [--fixed-threads]\n", stderr);
        return kExitUsage;
    }
    brakk::DownloadLibRef* library = nullptr;
    brakk::FileDownloader* downloader = nullptr;
    const bool completed = brakk::initLibRef(&library) == brakk::DLE_OK &&
                           brakk::createFileDownloader(&library, &downloader) == brakk::DLE_OK &&
                           download(*downloader, *params);
    // Both pointers start null and these calls run on failure too, the downloader before the
    // library it was created from.
    brakk::closeFileDownloader(&downloader);
    brakk::closeLibRef(&library);
    return completed ? EXIT_SUCCESS : EXIT_FAILURE;
}
