#pragma once

#include <map>
#include <string>

namespace RoriZazurOZ {

// A request that the container update itself.
struct SelfUpdateData {
    std::map<std::string, std::string> arguments;
};

}  // namespace RoriZazurOZ
