/*
 * Overrides one environment variable and puts the former state back on destruction, which includes
 * removing a variable that was not set before.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace support {

// Sets an environment variable for as long as the object lives.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value) : m_name(std::move(name)) {
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        if (const char* const outer = std::getenv(m_name.c_str())) {
            m_outer = outer;
        }
        setenv(m_name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnv() { m_outer ? setenv(m_name.c_str(), m_outer->c_str(), 1) : unsetenv(m_name.c_str()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_outer;
};

}  // namespace support
