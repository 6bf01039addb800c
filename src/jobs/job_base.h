#pragma once

namespace RoriZazurOZ {

// Work for the job pool. The pool shares each job that it is given until the job has run or the pool is gone, so a
// job lives as long as a worker may run it. A job owns or shares what it uses, or reaches it by id through an owner
// that outlives it (a notification through its list, under the notification manager's lock): whatever a reset frees
// meanwhile, the job never holds a pointer into it.
class JobBase {
public:
    virtual ~JobBase() = default;

    // Runs on one of the pool's threads. The pool ignores the result.
    virtual bool processJob() = 0;
};

}  // namespace RoriZazurOZ
