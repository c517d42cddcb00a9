#pragma once
// SIGTERM, SIGHUP and SIGINT as a desktop ends its programs at logout or
// shutdown: the window gets to keep its settings before the program ends.

#include <functional>

class QObject;

namespace veltran {

// From now on the three signals call `handler` with the signal's number on
// the thread of `context`, through its event loop, instead of ending the
// process. Installing again replaces the handler. Nothing on Windows.
void HandleTerminationSignals(QObject* context, std::function<void(int)> handler);

}  // namespace veltran
