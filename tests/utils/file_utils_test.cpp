#include "utils/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <barrier>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>

#include "platform/file_descriptor.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "utils/log_capture.h"

namespace TavikUtils::FileUtils {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using support::readFile;
using support::writeFile;
using testing::ElementsAre;
using testing::StartsWith;
using testing::UnorderedElementsAre;

int ModeOf(const std::string& path) {
    return static_cast<int>(fs::status(path).permissions() & fs::perms::all);
}

class Files : public testing::Test {
protected:
    std::vector<std::string> list(bool recursive, const char* extension = nullptr) const {
        std::vector<std::string> paths;
        if (extension == nullptr) {
            GetFilePathsAtPath(m_dir.path(), paths, recursive);
        } else {
            GetFilePathsWithExtensionAtPath(m_dir.path(), extension, paths, recursive);
        }
        for (std::string& path : paths) {
            path = GetRelativePath(m_dir.path(), path);
        }
        return paths;
    }

    support::TempDir m_dir;
    support::LogCapture m_log;
};

TEST_F(Files, WritingReplacesTheWholeFileAndKeepsItsMode) {
    ASSERT_TRUE(CreateFileWithContentAtPath(m_dir / "f", "old"));
    ASSERT_TRUE(SetMode(m_dir / "f", 0600));
    fs::create_hard_link(m_dir / "f", m_dir / "reader");

    EXPECT_TRUE(CreateFileWithContentAtPath(m_dir / "f", "n\0w!"s));
    EXPECT_EQ(readFile(m_dir / "f"), "n\0w!"s);
    EXPECT_EQ(readFile(m_dir / "reader"), "old");
    EXPECT_EQ(ModeOf(m_dir / "f"), 0600);

    unsigned long long size = 0;
    EXPECT_TRUE(GetFileSize(m_dir / "f", size));
    EXPECT_EQ(size, 4U);
    EXPECT_FALSE(GetFileSize(m_dir / "missing", size));
    EXPECT_EQ(size, 0U);

    fs::create_directory(m_dir / "folder");
    EXPECT_FALSE(CreateFileWithContentAtPath(m_dir / "folder", "x"));
    EXPECT_FALSE(CreateFileWithContentAtPath(m_dir / "missing/f", "x"));
    EXPECT_THAT(list(true), UnorderedElementsAre("f", "reader", "folder"));
}

TEST_F(Files, TextIsReadAsUTF8OrElseUTF16) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"é", "é"},
        {"", ""},
        {"\xEF\xBB\xBFé", "é"},
        {"\xFF\xFE\xE9\0\x3D\xD8\0\xDE"s, "é😀"},
        {"\xFE\xFF\0\xE9"s, "é"},
        {"\xFF\xFE\x3D\xD8", std::nullopt},
        {"\xFF", std::nullopt},
    };
    for (const auto& [bytes, expected] : cases) {
        writeFile(m_dir / "f", bytes);
        std::string text = "untouched";
        EXPECT_EQ(LoadContentOfFileAtPath(m_dir / "f", text), expected.has_value());
        EXPECT_EQ(text, expected.value_or("untouched"));
    }
}

TEST_F(Files, BytesAreReadUpToTheLimit) {
    writeFile(m_dir / "f", "abc");
    std::vector<char> bytes;
    EXPECT_TRUE(LoadContentOfFileAtPath(m_dir / "f", 9, bytes));
    EXPECT_THAT(bytes, ElementsAre('a', 'b', 'c'));
    EXPECT_TRUE(LoadContentOfFileAtPath(m_dir / "f", 2, bytes));
    EXPECT_THAT(bytes, ElementsAre('a', 'b'));
    EXPECT_FALSE(LoadContentOfFileAtPath(m_dir.path(), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(Files, AShortReadIsAFailure) {
    // Files in /sys claim the size of a page and hold a few bytes.
    const std::string path = "/sys/devices/system/cpu/online";
    unsigned long long claimed = 0;
    if (!GetFileSize(path, claimed) || claimed <= readFile(path).size()) {
        GTEST_SKIP() << "no file here is shorter than it claims";
    }
    std::vector<char> bytes;
    EXPECT_FALSE(LoadContentOfFileAtPath(path, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(Files, CopyingOverwritesOnlyWhenAsked) {
    writeFile(m_dir / "a", "first");
    EXPECT_TRUE(CopyFileToDirectory(m_dir / "a", m_dir / "new/folder", false));
    writeFile(m_dir / "a", "second");

    EXPECT_FALSE(CopyFileFromSourceToDestination(m_dir / "a", m_dir / "new/folder/a", false));
    EXPECT_THAT(m_log.take(), ElementsAre(StartsWith("50 FileUtils: Error Failed to copy src file")));
    EXPECT_FALSE(CopyFileFromSourceToDestination(m_dir / "missing", m_dir / "new/folder/a", true));
    EXPECT_EQ(readFile(m_dir / "new/folder/a"), "first");
    EXPECT_TRUE(CopyFileFromSourceToDestination(m_dir / "a", m_dir / "new/folder/a", true));

    EXPECT_TRUE(CopyFileFromSourceToDestination(m_dir / "new", m_dir / "copy", false));
    EXPECT_EQ(readFile(m_dir / "copy/folder/a"), "second");
    m_log.take();
    EXPECT_FALSE(CopyFileFromSourceToDestination(m_dir / "a", m_dir / "copy", true));
    EXPECT_THAT(m_log.take(), ElementsAre(StartsWith("50 FileUtils: Unable to delete destination file")));
}

// Fails every read or write after the first, as a bad disk or a full one would.
class FailingDisk {
public:
    enum Fault { Reads, Writes };

    explicit FailingDisk(Fault fault) {
        s_calls = 0;
        platform::setFileCallsForTesting(fault == Reads ? &read : nullptr, fault == Writes ? &write : nullptr);
    }
    ~FailingDisk() { platform::setFileCallsForTesting(nullptr, nullptr); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

private:
    static ssize_t read(int descriptor, void* buffer, std::size_t count) {
        return ++s_calls == 1 ? ::read(descriptor, buffer, count) : (errno = EIO, -1);
    }
    static ssize_t write(int descriptor, const void* bytes, std::size_t count) {
        return ++s_calls == 1 ? ::write(descriptor, bytes, std::min<std::size_t>(count, 4096)) : (errno = ENOSPC, -1);
    }

    static inline int s_calls = 0;
};

TEST_F(Files, AFailedOverwriteLeavesTheOldFileAsItWas) {
    const std::string fresh(1 << 20, 'n');
    const std::string old = "o\0ld"s;
    writeFile(m_dir / "from/f", fresh);
    ASSERT_TRUE(SetMode(m_dir / "from/f", 0604));
    const auto copy = [&] { return CopyFileFromSourceToDestination(m_dir / "from/f", m_dir / "to/f", true); };
    const auto merge = [&] { return utilCopySrcFolderToDstFolder(m_dir / "from", m_dir / "to"); };
    const struct {
        const char* situation;
        FailingDisk::Fault fault;
        std::function<bool()> overwrite;
        int modeAfter;  // once it succeeds
    } cases[] = {
        {"a copy on a full disk", FailingDisk::Writes, copy, 0604},
        {"a copy from a bad disk", FailingDisk::Reads, copy, 0604},
        {"a copy into a folder", FailingDisk::Writes,
         [&] { return CopyFileToDirectory(m_dir / "from/f", m_dir / "to", true); }, 0604},
        {"a merge on a full disk", FailingDisk::Writes, merge, 0604},
        {"a merge from a bad disk", FailingDisk::Reads, merge, 0604},
        {"a whole file written", FailingDisk::Writes,
         [&] { return CreateFileWithContentAtPath(m_dir / "to/f", fresh); }, 0640},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.situation);
        fs::remove_all(m_dir / "to");
        writeFile(m_dir / "to/f", old);
        ASSERT_TRUE(SetMode(m_dir / "to/f", 0640));
        {
            const FailingDisk disk(row.fault);
            EXPECT_FALSE(row.overwrite());
        }
        EXPECT_TRUE(readFile(m_dir / "to/f") == old);  // the whole megabyte is not worth printing
        EXPECT_EQ(ModeOf(m_dir / "to/f"), 0640);
        EXPECT_THAT(list(true), UnorderedElementsAre("from", "from/f", "to", "to/f"));

        EXPECT_TRUE(row.overwrite());
        EXPECT_TRUE(readFile(m_dir / "to/f") == fresh);
        EXPECT_EQ(ModeOf(m_dir / "to/f"), row.modeAfter);
        EXPECT_THAT(list(true), UnorderedElementsAre("from", "from/f", "to", "to/f"));
    }
}

TEST_F(Files, NothingIsCopiedOntoOrIntoItself) {
    writeFile(m_dir / "d/a", "precious");
    fs::create_symlink("d", m_dir / "link");
    for (const char* const same : {"d/a", "d/../d/a", "link/a", "d/missing/../a", "missing/../link/a"}) {
        EXPECT_FALSE(CopyFileFromSourceToDestination(m_dir / "d/a", m_dir / same, true)) << same;
    }
    EXPECT_FALSE(CopyFileToDirectory(m_dir / "d/a", m_dir / "d", true));
    EXPECT_FALSE(CopyFileFromSourceToDestination(m_dir / "d", m_dir / "link/inner", false));
    EXPECT_FALSE(utilCopySrcFolderToDstFolder(m_dir / "d", m_dir / "link"));
    EXPECT_EQ(readFile(m_dir / "d/a"), "precious");
    EXPECT_THAT(list(true), UnorderedElementsAre("d", "d/a", "link"));
}

TEST_F(Files, AFolderIsMergedIntoAnother) {
    writeFile(m_dir / "from/sub/both", "new");
    fs::create_symlink("sub", m_dir / "from/link");
    writeFile(m_dir / "to/sub/both", "old");
    writeFile(m_dir / "to/own", "own");

    EXPECT_TRUE(utilCopySrcFolderToDstFolder(m_dir / "from", m_dir / "to"));
    EXPECT_TRUE(utilCopySrcFolderToDstFolder(m_dir / "to", m_dir / "fresh/deep/"));
    EXPECT_EQ(readFile(m_dir / "fresh/deep/sub/both"), "new");
    EXPECT_EQ(readFile(m_dir / "fresh/deep/own"), "own");
    EXPECT_EQ(fs::read_symlink(m_dir / "fresh/deep/link"), "sub");
    EXPECT_FALSE(utilCopySrcFolderToDstFolder(m_dir / "to/own", m_dir / "other"));
}

TEST_F(Files, AFailedRenameIsLogged) {
    writeFile(m_dir / "a", "");
    EXPECT_TRUE(RenamePathToPath(m_dir / "a", m_dir / "b"));
    EXPECT_FALSE(RenamePathToPath(m_dir / "a", m_dir / "b"));
    EXPECT_THAT(m_log.take(), ElementsAre(StartsWith("50 FileUtils: Failed to rename Error code (2:No such file")));
}

TEST_F(Files, FoldersAreCreatedWithTheirParents) {
    const mode_t outerMask = umask(0077);
    EXPECT_TRUE(CreateDirectoryAtPath(m_dir / "plain/x/"));
    EXPECT_TRUE(CreateDirectoryAtPath(m_dir / "plain/shared/y", true));
    umask(outerMask);
    EXPECT_EQ(ModeOf(m_dir / "plain"), 0700);
    EXPECT_EQ(ModeOf(m_dir / "plain/shared"), 0775);
    EXPECT_EQ(ModeOf(m_dir / "plain/shared/y"), 0775);

    writeFile(m_dir / "file", "");
    EXPECT_FALSE(CreateDirectoryAtPath(m_dir / "file"));
    EXPECT_FALSE(CreateDirectoryAtPath(m_dir / "file/below"));
    EXPECT_FALSE(CreateDirectoryAtPath(""));
}

TEST_F(Files, EveryoneWhoRacesToCreateAFolderSucceeds) {
    std::barrier start(4);
    std::vector<std::jthread> threads(4);
    for (auto& thread : threads) {
        thread = std::jthread([&] {
            for (int round = 0; round < 50; ++round) {
                start.arrive_and_wait();
                EXPECT_TRUE(CreateDirectoryAtPath(m_dir / (std::to_string(round) + "/a/b/c/d")));
            }
        });
    }
}

TEST_F(Files, DeletingAFolderWithEntriesNeedsTheRecursiveFlag) {
    writeFile(m_dir / "outside/f", "kept");
    writeFile(m_dir / "d/.DS_Store", "");
    EXPECT_TRUE(isDirectoryEmpty(m_dir / "d"));
    fs::create_symlink(m_dir / "outside", m_dir / "d/link");
    EXPECT_FALSE(isDirectoryEmpty(m_dir / "d"));

    EXPECT_FALSE(DeleteDirectoryAtPath(m_dir / "d", false));
    EXPECT_TRUE(DeleteDirectoryAtPath(m_dir / "d", true));
    EXPECT_FALSE(DeleteDirectoryAtPath(m_dir / "d", true));
    EXPECT_FALSE(isDirectoryEmpty(m_dir / "d"));
    EXPECT_EQ(readFile(m_dir / "outside/f"), "kept");
    EXPECT_THAT(m_log.take(),
                ElementsAre("30 FileUtils: Successfully deleted directory from path: " + m_dir / "d" + ". Recursive: 1",
                            "40 FileUtils: Failed to remove file. Error: No such file or directory"));
}

TEST_F(Files, ListingAndDeletingByExtension) {
    for (const char* const name : {"a.txt", "b.TXT", ".txt", "sub.txt/c.txt", "sub.txt/keep.txt"}) {
        writeFile(m_dir / name, "");
    }
    EXPECT_THAT(list(false), UnorderedElementsAre("a.txt", "b.TXT", ".txt"));
    EXPECT_THAT(list(false, "txt"), ElementsAre("a.txt"));
    EXPECT_THAT(list(true, ".txt"), UnorderedElementsAre("a.txt", "sub.txt", "sub.txt/c.txt", "sub.txt/keep.txt"));

    DeleteFilesWithExtension(m_dir.path(), "txt", "x;" + m_dir / "sub.txt/keep.txt" + ";y");
    EXPECT_THAT(list(true), UnorderedElementsAre("b.TXT", ".txt", "sub.txt", "sub.txt/keep.txt"));
    EXPECT_TRUE(DeleteFileAtPath(m_dir / "a.txt"));
    EXPECT_FALSE(DeleteFileAtPath(m_dir / "sub.txt"));
}

TEST_F(Files, WellKnownFolders) {
    const support::ScopedEnv home("HOME", m_dir.path());
    const auto folder = [](int type) {
        std::string path = "untouched";
        const bool found = GetDirectoryPath(static_cast<PathType>(type), path);
        EXPECT_EQ(found, path != "untouched") << type;
        return path;
    };

    EXPECT_EQ(folder(kPathTypeTemp), "/tmp");
    EXPECT_EQ(folder(kPathTypeUserHome), m_dir.path());
    EXPECT_EQ(folder(kPathTypeConsoleUserQuarnAppSupport), m_dir / ".local/share/Velto/Tavik/Quarn");
    EXPECT_EQ(folder(kPathTypeUserLogs), m_dir / "Library/Logs");
    EXPECT_THAT(list(true), UnorderedElementsAre(".local", ".local/share", "Library", "Library/Logs"));
    EXPECT_EQ(ModeOf(m_dir / "Library/Logs"), 0700);
    EXPECT_EQ(folder(kPathTypeRunningApp), folder(kPathTypeRunningAppParent) + "/utils_test");

    writeFile(m_dir / "Documents", "a file is in the way");
    for (const int type : {int{kPathTypeConsoleUserDocuments}, 1, 4, 14, 33}) {
        EXPECT_EQ(folder(type), "untouched");
    }
}

}  // namespace
}  // namespace TavikUtils::FileUtils
