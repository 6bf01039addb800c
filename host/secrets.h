#pragma once

#include <string>

namespace host {

// Marks a token or password as never to be printed by this process. Any thread.
void addSecret(const std::string& secret);

// `text` itself, or a short note in its place if it carries a secret or a bearer credential. Everything that the host
// prints goes through here; its records keep the real texts, so that a test can look for a leak.
std::string printable(const std::string& text);

}  // namespace host
