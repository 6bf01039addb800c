#pragma once

#include <functional>
#include <utility>

#include "jobs/job_base.h"

namespace support {

// A job of the pool that runs a function.
struct FunctionJob : RoriZazurOZ::JobBase {
    explicit FunctionJob(std::function<void()> body) : work(std::move(body)) {}

    bool processJob() override {
        work();
        return false;
    }

    std::function<void()> work;
};

}  // namespace support
