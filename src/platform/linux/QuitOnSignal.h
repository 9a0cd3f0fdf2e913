#pragma once

// SIGTERM, SIGINT and SIGHUP end the session the way the quit command does:
// the event loop stops and the normal shutdown runs (the log says "выход").
namespace QuitOnSignal {
void install();
}
