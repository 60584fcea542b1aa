#pragma once
// Where the transport's error lines go. The network manager sends them to
// the game's log; without it (tools, fuzz targets) they go to stderr. Safe
// to call from any thread.
#include <functional>
#include <string_view>

namespace Arvelin::NetLog {

using Sink = std::function<void(std::string_view line)>;

// An empty sink restores stderr.
void SetErrorSink(Sink sink);
void Error(std::string_view line);

}  // namespace Arvelin::NetLog
