/*
 * Checks how a path is matched to a mounted volume, whether that volume is remote and what name it
 * gets. Mount tables and label directories are built in temporary folders, while the last test
 * uses the real /proc.
 */
#include "platform/volumes.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "utils/files/volume_utils.h"

namespace platform {
namespace {

using namespace TavikUtils::FileUtils;

TEST(Volumes, APathBelongsToItsDeepestMountAndTheTypeTellsIfThatIsRemote) {
    const support::TempDir folder;
    support::writeFile(folder / "mounts",
                       "overlay / overlay rw 0 0\n"
                       "server:/export /mnt/my\\040share nfs4 rw 0 0\n"
                       "tmpfs /mnt/my\\040share/cache tmpfs rw 0 0\n"
                       "/dev/sdb1 /media ext4 rw 0 0\n"
                       "//server/share /media cifs rw 0 0\n");
    struct Case {
        const char* path;
        const char* mountPoint;
        bool remote;
    };
    // "my shares" only begins with the same letters as the share, so it falls back to the root. Of
    // the two mounts on /media the later one covers the earlier, which makes it remote.
    for (const Case& row : {Case{"/mnt/my share", "/mnt/my share", true},
                            {"/mnt/my shares", "/", false},
                            {"/mnt/my share/cache/f", "/mnt/my share/cache", false},
                            {"/media/f", "/media", true}}) {
        const Volume volume = volumeOf(row.path, folder / "mounts").value();
        EXPECT_EQ(volume.mountPoint, row.mountPoint);
        EXPECT_EQ(volume.isOnNetwork(), row.remote) << row.path;
    }
    EXPECT_FALSE(volumeOf("/", folder / "missing"));
}

TEST(Volumes, TheNameIsTheLabelOrElseTheMountPoint) {
    const support::TempDir dev;
    support::writeFile(dev / "sda1", "");
    support::writeFile(dev / "sda2", "");
    std::filesystem::create_directory(dev / "by-label");
    // Labels write a space as \x20. The link target is relative to by-label, so it leads to sda1
    // beside that folder.
    std::filesystem::create_symlink("../sda1", dev / "by-label/My\\x20Disk");

    EXPECT_EQ((Volume{dev / "sda1", "/one", "ext4"}.name(dev / "by-label")), "My Disk");
    EXPECT_EQ((Volume{dev / "sda2", "/two", "ext4"}.name(dev / "by-label")), "/two");
}

TEST(Volumes, APathThatDoesNotExistYetLiesOnItsAncestorsVolume) {
    std::string name;
    // 300 characters exceed the usual limit of 255 for a file name, so the lookup fails for
    // another reason than absence and must still move on to the parent.
    EXPECT_TRUE(GetVolumeNameOfPath("/proc/not/yet/" + std::string(300, 'x'), name));
    EXPECT_EQ(name, "/proc");
    // A relative path is refused, even though /proc exists.
    EXPECT_FALSE(GetVolumeNameOfPath("proc", name));
    EXPECT_FALSE(isPathANetworkDrive("/proc"));
    EXPECT_FALSE(isPathANetworkDrive("/proc/missing"));
}

}  // namespace
}  // namespace platform
