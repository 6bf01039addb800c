#pragma once

#include <iosfwd>

#include "host/host.h"
#include "host/samples.h"

namespace host {

// Plays one whole visit to the panel, from `initialize` to `finalize`, and prints what its user sees. Throws
// std::runtime_error, naming the step, as soon as something that should happen does not.
void playVisit(Host& host, const EntryPoints& module, const Samples& samples, std::ostream& out);

}  // namespace host
