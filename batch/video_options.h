#pragma once
// The batch tool's video options (--video, --video-size, --video-seconds, and what the
// video shows: --highlight, --real-moving, --background, --palette, --colour-by):
// defined on the command line and checked against the rest of it.

#include <string>

namespace CLI {
class App;
}

namespace ord {

struct BatchOptions;
class PanelState;

// Registers the video options on `app`, writing into `o`.
void DefineVideoOptions(CLI::App& app, BatchOptions& o);

// The display options through the panel's handlers, before the start set is built
// (the palette and the gradient colour it).
void ApplyDisplayOptions(const BatchOptions& o, PanelState& panel);

// What the parsed options ask that a recording cannot do (one line), or empty.
std::string VideoOptionsProblem(const BatchOptions& o);

}  // namespace ord
