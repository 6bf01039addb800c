#include "download/engine/download_library.h"

#include <exception>
#include <utility>

#include "download/engine/engine_log.h"
#include "download/engine/file_download_manager.h"

namespace brakk {

// Carries nothing; the library is open while one exists.
struct DownloadLibRef {};

namespace {

constexpr const char* kVersion = "3.0.0.5";

// Running out of memory is the one thing that throws in here.
template <typename Operation>
DLEResult withoutThrowing(Operation operation) {
    try {
        return operation();
    } catch (const std::exception&) {
        return DLE_FAILED;
    }
}

template <typename T>
bool isOpen(T** handle) {
    return handle != nullptr && *handle != nullptr;
}

}  // namespace

FileDownloader::FileDownloader() : m_manager(std::make_unique<FileDownloadManager>()) {}

FileDownloader::~FileDownloader() = default;

DLEResult FileDownloader::init(const DLEParams& params) {
    return withoutThrowing([&] { return m_manager->init(params); });
}

DLEResult FileDownloader::setPreference(const DLEPreference& preference) {
    return withoutThrowing([&] { return m_manager->setPreference(preference); });
}

DLEResult FileDownloader::start() {
    return withoutThrowing([&] { return m_manager->start(); });
}

DownloadState FileDownloader::waitUntilEnded(std::chrono::milliseconds limit) const {
    return m_manager->waitUntilEnded(limit);
}

DLEResult FileDownloader::getProgress(DownloadProgress& progress) const {
    return m_manager->getProgress(progress);
}

DLEResult FileDownloader::getError(ErrorStruct& error) const {
    return withoutThrowing([&] { return m_manager->getError(error); });
}

DLEResult FileDownloader::stop() {
    return withoutThrowing([&] { return m_manager->stop(); });
}

DLEResult FileDownloader::close() {
    return withoutThrowing([&] { return m_manager->close(); });
}

DLEResult initLibRef(DownloadLibRef** library) {
    return withoutThrowing([&] {
        auto& log = getEngineLogger();
        log.info("*******************start of Download****************");
        log.info("Brakk Version is %s", kVersion);
        if (library == nullptr) {
            return DLE_INVALID_PARAM;
        }
        if (*library != nullptr) {
            log.trace("lib ref already initialized");
            return DLE_ALREADY_INITIALIZED;
        }
        *library = new DownloadLibRef;
        return DLE_OK;
    });
}

DLEResult closeLibRef(DownloadLibRef** library) {
    getEngineLogger().info("*******************End****************\n\n");
    shutdownEngineLogger();
    if (!isOpen(library)) {
        return DLE_INVALID_PARAM;
    }
    delete std::exchange(*library, nullptr);
    return DLE_OK;
}

DLEResult createFileDownloader(DownloadLibRef** library, FileDownloader** downloader) {
    if (!isOpen(library) || downloader == nullptr) {
        getEngineLogger().warn("", "createFileDownloader: invalid param");
        return DLE_INVALID_PARAM;
    }
    if (*downloader != nullptr) {
        return DLE_ALREADY_INITIALIZED;
    }
    try {
        *downloader = new FileDownloader;
        return DLE_OK;
    } catch (const std::bad_alloc&) {
        getEngineLogger().warn("", "failed to create file downloader");
        return DLE_FAILED;
    }
}

DLEResult closeFileDownloader(FileDownloader** downloader) {
    if (!isOpen(downloader)) {
        getEngineLogger().warn("", "closeFileDownloader: invalid param");
        return DLE_INVALID_PARAM;
    }
    return std::unique_ptr<FileDownloader>(std::exchange(*downloader, nullptr))->close();
}

}  // namespace brakk
