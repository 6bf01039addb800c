#pragma once

#include <string>
#include <vector>

// Each measurement loads the module at the given path into a stand-in host that keeps no records, and needs a process
// in which no module has run. The notifications are the host's live samples, repeated. One that does not reach the
// view makes the measurement throw.
namespace bench {

double initializeMs(const std::string& module);

// From the data message to the view's message, for `count` notifications that each find the worker idle.
double medianLatencyMs(const std::string& module, int count);

struct DocumentCost {
    double ms = 0;       // from the data message to the last message that it causes
    double heldKiB = 0;  // how much more heap is in use afterwards
};
DocumentCost costOfDocument(const std::string& module, int notifications);

struct Resources {
    long threads = 0;
    long descriptors = 0;
    double heapKiB = 0;
};
// A round signs in, loads the timeline, takes all the samples, downloads a thumbnail and signs out. The count starts
// after a first round, which sets up what the module and its libraries keep for good.
Resources growthOverRounds(const std::string& module, int rounds);

double median(std::vector<double> values);

}  // namespace bench
