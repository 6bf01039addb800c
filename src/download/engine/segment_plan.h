// Cuts a prepared download into segments and queues a job for each that is missing. A failure may leave jobs queued.
#pragma once

#include "download/engine/download_global_data.h"

namespace brakk {

bool createSegments(DownloadGlobalData& data);
// The same for a resume: the meta file tells what is on disk already.
bool createSegmentsFromDisk(DownloadGlobalData& data);

}  // namespace brakk
