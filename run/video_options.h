#pragma once
// The batch tool's video options (--video, --video-size, --video-seconds): defined on
// the command line and checked against the rest of it.

#include <string>

namespace CLI {
class App;
}

namespace ord {

struct BatchOptions;

// Registers the video options on `app`, writing into `o`.
void DefineVideoOptions(CLI::App& app, BatchOptions& o);

// What the parsed options ask that a recording cannot do (one line), or empty.
std::string VideoOptionsProblem(const BatchOptions& o);

}  // namespace ord
