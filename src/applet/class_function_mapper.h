#pragma once

namespace TavikUtils {

// The types of a table that maps names to member functions of `Class`.
template <typename Result, typename Argument, typename Class>
struct ClassFunctionMapper {
    using Function = Result (Class::*)(Argument);

    struct ClassData {
        Function function = nullptr;
        Class* object = nullptr;  // not owned; null stands for whichever object consults the table
    };
};

}  // namespace TavikUtils
