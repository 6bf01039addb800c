#include "download/engine/meta_file.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "download/engine/engine_log.h"
#include "download/engine/file_system.h"
#include "download/engine/number_text.h"

namespace brakk {
namespace {

constexpr std::string_view kMagic = "Velto_Download_001";
constexpr std::size_t kRecordDigits = 20;
constexpr std::size_t kRecordSize = kRecordDigits + 1;

constexpr std::string_view kBlockStart = "<headers>";
constexpr std::string_view kBlockEnd = "</headers>";
constexpr std::string_view kItemStart = "@START@";
constexpr std::string_view kItemEnd = "@END@";
constexpr std::string_view kKeyEnd = "{|}";

// Every page size of the system is a multiple of this.
constexpr std::uint64_t kSmallestPage = 4096;

// Record 0 starts on the line feed behind the magic.
std::uint64_t recordOffset(std::uint64_t index) {
    return kMagic.size() + kRecordSize * index;
}

// What a record vouches for: 0 unless it is blanks, then digits, then a line feed. A kill can tear a write where it
// crosses a page, and the bytes behind that boundary may then be older ones; so of a record that crosses one, the
// digits behind it count as zeros. Whatever mixture of an older and a newer record lies there, that is never more than
// the newer one said.
std::uint64_t parseRecord(std::string_view record, std::uint64_t offset) {
    const std::size_t firstDigit = record.find_first_not_of(' ');
    if (record.size() != kRecordSize || record.back() != '\n' || firstDigit >= kRecordDigits) {
        return 0;
    }
    std::string digits(record.substr(firstDigit, kRecordDigits - firstDigit));
    if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    const std::uint64_t untorn = (offset / kSmallestPage + 1) * kSmallestPage - offset;
    if (untorn < kRecordDigits) {
        const std::size_t keep = untorn > firstDigit ? untorn - firstDigit : 0;
        std::fill(digits.begin() + static_cast<std::ptrdiff_t>(keep), digits.end(), '0');
    }
    return stringToU64(digits).value_or(0);
}

// Returns what stands between the two marks and moves `text` past the second.
std::optional<std::string_view> takeBetween(std::string_view& text, std::string_view open, std::string_view close) {
    const std::size_t start = text.find(open);
    const std::size_t end = text.find(close);
    if (start == std::string_view::npos || end == std::string_view::npos || end < start + open.size()) {
        return std::nullopt;
    }
    const std::string_view inner = text.substr(0, end).substr(start + open.size());
    text.remove_prefix(end + close.size());
    return inner;
}

std::optional<MetaHeaders> parseHeaders(std::string_view content) {
    content.remove_prefix(std::min(content.find('<'), content.size()));
    content = content.substr(0, content.find('\0'));
    auto block = takeBetween(content, kBlockStart, kBlockEnd);
    if (!block) {
        getEngineLogger().warn("", "header xml is malformed.");
        return std::nullopt;
    }
    MetaHeaders headers;
    while (const auto item = takeBetween(*block, kItemStart, kItemEnd)) {
        if (const std::size_t keyEnd = item->find(kKeyEnd); keyEnd != std::string_view::npos) {
            headers[std::string(item->substr(0, keyEnd))] = item->substr(keyEnd + kKeyEnd.size());
        }
    }
    return headers;
}

}  // namespace

void ZOLTDFileManager::setPath(const std::string& path) {
    close();
    m_path = path;
}

bool ZOLTDFileManager::init(const std::string& path) {
    if (m_file.isOpen()) {
        return true;
    }
    if (!noteFailureUnless(m_file.open(path))) {
        getEngineLogger().error("", "Failed to initialize the zoltd file");
        return false;
    }
    m_path = path;
    return true;
}

bool ZOLTDFileManager::deleteFile() {
    close();
    if (std::int32_t status = 0; !m_path.empty() && !brakk::deleteFile(m_path, status)) {
        m_lastError = {.type = DownloadErrorType::ERROR_FILE_SYSTEM,
                       .statusCode = status,
                       .message = "Failed to delete the file meta file."};
        return false;
    }
    return true;
}

bool ZOLTDFileManager::reset() {
    if (!deleteFile()) {
        return false;
    }
    if (std::int32_t status = 0; !createFile(m_path, status)) {
        m_lastError = {.type = DownloadErrorType::ERROR_FILE_SYSTEM, .statusCode = status};
        return false;
    }
    return init(m_path);
}

bool ZOLTDFileManager::writeZOLTDMetaInfoString() {
    if (!m_file.isOpen()) {
        getEngineLogger().warn("", "writeZOLTDMetaInfoString: unintialized. Invalid params");
        return false;
    }
    return noteFailureUnless(m_file.writeAt(0, std::string(kMagic) + '\n'));
}

bool ZOLTDFileManager::isValidMagic() {
    if (!m_file.isOpen()) {
        getEngineLogger().warn("", "ZOLTDFileManager: unintialized. Invalid params");
        return false;
    }
    std::array<char, kMagic.size()> magic{};
    return noteFailureUnless(m_file.readAt(0, magic).has_value()) && std::ranges::equal(magic, kMagic);
}

bool ZOLTDFileManager::writeSegmentRecord(std::uint32_t index, std::uint32_t bytesOnDisk) {
    if (!m_file.isOpen()) {
        getEngineLogger().info("ZOLTDFileManager: unintialized. Invalid params");
        return false;
    }
    const std::string digits = u64ToString(bytesOnDisk);
    return noteFailureUnless(
        m_file.writeAt(recordOffset(index), std::string(kRecordDigits - digits.size(), ' ') + digits + '\n'));
}

std::uint64_t ZOLTDFileManager::readSegmentRecord(std::uint32_t index) {
    std::uint64_t record = 0;
    readSegmentRecords(index, {&record, 1});
    return record;
}

void ZOLTDFileManager::readSegmentRecords(std::uint32_t first, std::span<std::uint64_t> records) {
    std::ranges::fill(records, 0);
    if (!m_file.isOpen()) {
        getEngineLogger().warn("", "zoltd file manager is not initialized. Hence invalid parameters");
        return;
    }
    std::string bytes(records.size() * kRecordSize, '\0');
    bytes.resize(m_file.readAt(recordOffset(first), bytes).value_or(0));
    for (std::size_t index = 0; index < records.size() && (index + 1) * kRecordSize <= bytes.size(); ++index) {
        records[index] =
            parseRecord(std::string_view(bytes).substr(index * kRecordSize, kRecordSize), recordOffset(first + index));
    }
}

bool ZOLTDFileManager::writeHeaders(const MetaHeaders& headers, std::uint64_t wholeSegments) {
    if (!m_file.isOpen()) {
        getEngineLogger().warn("", "writeZOLTDMetaInfoString: unintialized.");
        return false;
    }
    std::string block(kBlockStart);
    for (const auto& [key, value] : headers) {
        block.append(kItemStart).append(key).append(kKeyEnd).append(value).append(kItemEnd);
    }
    block.append(kBlockEnd);
    return noteFailureUnless(m_file.writeAt(recordOffset(wholeSegments + 1), block));
}

std::optional<MetaHeaders> ZOLTDFileManager::readHeaders(std::optional<std::uint64_t> wholeSegments) {
    const auto content = m_file.readToEnd(wholeSegments ? recordOffset(*wholeSegments + 1) : 0);
    noteFailureUnless(content.has_value());
    return content ? parseHeaders(*content) : std::nullopt;
}

bool ZOLTDFileManager::noteFailureUnless(bool succeeded) {
    if (!succeeded) {
        m_lastError = m_file.getLastError();
    }
    return succeeded;
}

}  // namespace brakk
