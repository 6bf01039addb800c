#include "utils/files/bundle_utils.h"

#include <fcntl.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/file_descriptor.h"
#include "utils/file_utils.h"
#include "utils/files/file_utils_log.h"
#include "utils/xml_parser.h"

namespace TavikUtils::FileUtils {
namespace {

// The 32-bit Mach-O layout, in host byte order: record sizes, and offsets of fields within their records.
constexpr std::uint32_t kMagic = 0xFEEDFACE;
constexpr std::size_t kHeaderSize = 28;
constexpr std::size_t kHeaderCommandCount = 16;

constexpr std::size_t kCommandHeaderSize = 8;
constexpr std::size_t kCommandLength = 4;
constexpr std::uint32_t kSegmentCommand = 1;

constexpr std::size_t kSegmentSize = 56;
constexpr std::size_t kSegmentName = 8;
constexpr std::size_t kSegmentSectionCount = 48;

constexpr std::size_t kSectionSize = 68;
constexpr std::size_t kSectionDataLength = 36;
constexpr std::size_t kSectionDataOffset = 40;

constexpr std::size_t kNameSize = 16;

using Bytes = std::string_view;

// Every record is cut out of the file by this, so the readers below stay within it.
std::optional<Bytes> Slice(Bytes bytes, std::size_t offset, std::size_t length) {
    if (offset > bytes.size() || length > bytes.size() - offset) {
        return std::nullopt;
    }
    return bytes.substr(offset, length);
}

std::uint32_t WordAt(Bytes record, std::size_t offset) {
    std::uint32_t word = 0;
    std::memcpy(&word, record.data() + offset, sizeof word);
    return word;
}

Bytes WithoutPadding(Bytes text) {
    return text.substr(0, text.find('\0'));
}

Bytes NameAt(Bytes record, std::size_t offset) {
    return WithoutPadding(record.substr(offset, kNameSize));
}

std::optional<Bytes> FindSegment(Bytes image, Bytes name) {
    const auto header = Slice(image, 0, kHeaderSize);
    if (!header || WordAt(*header, 0) != kMagic) {
        return std::nullopt;
    }
    std::size_t offset = kHeaderSize;
    for (std::uint32_t left = WordAt(*header, kHeaderCommandCount); left > 0; --left) {
        const auto start = Slice(image, offset, kCommandHeaderSize);
        const auto command = start ? Slice(image, offset, WordAt(*start, kCommandLength)) : std::nullopt;
        if (!command || command->size() < kCommandHeaderSize) {
            return std::nullopt;
        }
        if (WordAt(*command, 0) == kSegmentCommand && command->size() >= kSegmentSize &&
            NameAt(*command, kSegmentName) == name) {
            return command;
        }
        offset += command->size();
    }
    return std::nullopt;
}

std::optional<Bytes> EmbeddedPropertyList(Bytes image) {
    const auto segment = FindSegment(image, "__TEXT");
    if (!segment) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < WordAt(*segment, kSegmentSectionCount); ++i) {
        const auto section = Slice(*segment, kSegmentSize + i * kSectionSize, kSectionSize);
        if (!section) {
            return std::nullopt;
        }
        if (NameAt(*section, 0) == "__info_plist") {
            return Slice(image, WordAt(*section, kSectionDataOffset), WordAt(*section, kSectionDataLength));
        }
    }
    return std::nullopt;
}

// The text that the top-level dictionary of a property list holds under `key`.
std::optional<std::string> PropertyText(Bytes propertyList, const std::string& key) {
    XMLParser parser;
    if (!parser.initWithXMLString(std::string(WithoutPadding(propertyList)))) {
        return std::nullopt;
    }
    return parser.find("/plist/dict/key[.='" + key + "']/following-sibling::*[1][self::string]");
}

std::optional<std::string> ReadLibrary(const std::string& path, tavik::AbstractLogger* logger) {
    const auto file = platform::FileDescriptor::open(path, O_RDONLY);
    if (!file) {
        FILE_UTILS_LOG(logger, Error, "Error Failed open the dylib %s while getting its version", path.c_str());
        return std::nullopt;
    }
    const auto size = file.size();
    if (!size) {
        FILE_UTILS_LOG(logger, Error, "Error Failed to fstat file '%s' while getting its version", path.c_str());
        return std::nullopt;
    }
    // Read rather than mapped: a mapped file that shrinks meanwhile would bring the host down.
    std::string image(*size, '\0');
    if (image.empty() || !file.readExactly(image)) {
        FILE_UTILS_LOG(logger, Error, "Error Failed map the dylib %s while getting its version", path.c_str());
        return std::nullopt;
    }
    return image;
}

}  // namespace

bool GetBundleExecutablePath(const std::string& bundlePath, std::string& executablePath) {
    std::string contents = bundlePath;
    std::string propertyList;
    if (!AppendPath(contents, "Contents") || !LoadContentOfFileAtPath(contents + "/Info.plist", propertyList)) {
        return false;
    }
    const auto name = PropertyText(propertyList, "CFBundleExecutable");
    if (!name || name->find('/') != std::string::npos) {
        return false;
    }
    const std::string path = contents + "/MacOS/" + *name;
    if (bool isFolder = false; !PathExists(path, isFolder) || isFolder) {
        return false;
    }
    executablePath = path;
    return true;
}

bool GetDynamicLibraryVersion(const std::string& libraryPath, StringUtils::PackageVersion& version,
                              tavik::AbstractLogger* logger) {
    const auto image = ReadLibrary(libraryPath, logger);
    if (!image) {
        return false;
    }
    const auto propertyList = EmbeddedPropertyList(*image);
    const auto text = propertyList ? PropertyText(*propertyList, "CFBundleVersion") : std::nullopt;
    if (!text) {
        FILE_UTILS_LOG(logger, Error, "Error Failed to get the dylib %s  version", libraryPath.c_str());
        return false;
    }
    StringUtils::GetPackageVersionFromPackageVersionString(*text, version);
    FILE_UTILS_LOG(logger, Info, "Version for the dylib %s successfully obtained", libraryPath.c_str());
    return true;
}

}  // namespace TavikUtils::FileUtils
