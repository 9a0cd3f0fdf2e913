#pragma once

// The application: refuses to run twice, starts the log, builds the desktop
// services and the hub, and runs until quit.
namespace KestrovaApp {
int run(int argc, char* argv[]);
}
