#include "download/engine/disk_space.h"

#include <fcntl.h>
#include <sys/quota.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <filesystem>

#include "download/engine/engine_log.h"
#include "platform/file_descriptor.h"

namespace brakk {
namespace {

std::filesystem::path nearestExisting(const std::string& path) {
    std::error_code ignored;
    auto existing = std::filesystem::absolute(path, ignored);
    while (!std::filesystem::exists(existing, ignored) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    return existing;
}

// Returns 0 or the errno value.
int askAboutUserQuota(const std::filesystem::path& path, unsigned command, void* answer) {
    const auto file = platform::FileDescriptor::open(path, O_PATH);
    return file && syscall(SYS_quotactl_fd, file.get(), QCMD(command, USRQUOTA), getuid(), answer) == 0 ? 0 : errno;
}

// Quotas are switched off, or the volume, the kernel or a sandbox does not offer them.
bool meansNoQuota(int error) {
    return error == ESRCH || error == ENOSYS || error == ENOTSUP || error == EINVAL || error == EPERM;
}

}  // namespace

QuotaResult getQuotaSize(const std::string& path, std::uint64_t& available) {
    if (geteuid() == 0 || getuid() == 0) {
        return QuotaResult::NoQuota;
    }
    auto& log = getEngineLogger();
    const auto volume = nearestExisting(path);

    std::uint32_t format = 0;
    if (const int error = askAboutUserQuota(volume, Q_GETFMT, &format); meansNoQuota(error)) {
        return QuotaResult::NoQuota;
    } else if (error != 0) {
        log.error("", "Error util_GetQuotaSize got (%d) while querying isQutoaEnabled. Errorno (%d). error msg -- %s",
                  -1, error, std::generic_category().message(error).c_str());
        return QuotaResult::Failed;
    }
    log.trace("isQutoaEnabled %d userID %d ", 1, getuid());

    dqblk quota{};
    if (const int error = askAboutUserQuota(volume, Q_GETQUOTA, &quota); error != 0) {
        log.error(
            "",
            "Error util_GetQuotaSize got error (%d) while querying quota information. Errorno (%d). error msg -- %s",
            -1, error, std::generic_category().message(error).c_str());
        return QuotaResult::Failed;
    }
    const std::uint64_t softLimit = quota.dqb_bsoftlimit * QIF_DQBLKSIZE;
    const std::uint64_t hardLimit = quota.dqb_bhardlimit * QIF_DQBLKSIZE;
    const std::uint64_t used = quota.dqb_curspace;
    log.trace("dqb_bsoftlimit (%" PRIu64 ") ?", softLimit);
    log.trace("dqb_bhardlimit (%" PRIu64 ") ?", hardLimit);
    log.trace("dqb_curbytes (%" PRIu64 ") ?", used);

    const std::uint64_t limit = softLimit != 0 ? softLimit : hardLimit;
    if (limit == 0) {
        log.trace(
            "Note there is Quota on system and not configured or zero quotaLimit specified for this user. Treating as "
            "quota not enabled.");
        return QuotaResult::NoQuota;
    }
    available = limit > used ? limit - used : 0;
    log.trace("outAvailableQuotaSize (%" PRIu64 ") ?", available);
    return QuotaResult::Limited;
}

bool hasFreeSpace(const std::string& path, std::uint64_t needed) {
    auto& log = getEngineLogger();
    std::uint64_t quota = 0;
    const QuotaResult result = getQuotaSize(path, quota);
    if (result == QuotaResult::Failed) {
        log.error("", "Error util_GetQuotaSize got error.");
        return false;
    }
    if (result == QuotaResult::Limited) {
        log.trace("availableQuotaSize ... %" PRIu64, quota);
        if (needed >= quota) {
            return false;
        }
    }
    std::error_code unknownCountsAsEnough;
    const std::uint64_t freeSpace = std::filesystem::space(nearestExisting(path), unknownCountsAsEnough).available;
    log.trace("freeDiskSpace ... %" PRIu64, freeSpace);
    return needed < freeSpace;
}

}  // namespace brakk
