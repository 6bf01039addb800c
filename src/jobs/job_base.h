#pragma once

namespace RoriZazurOZ {

// Work for the job pool. The pool never owns a job: whoever queues one keeps it alive until it has run or the pool
// has stopped.
class JobBase {
public:
    virtual ~JobBase() = default;

    // Runs on one of the pool's threads. The pool ignores the result.
    virtual bool processJob() = 0;
};

}  // namespace RoriZazurOZ
