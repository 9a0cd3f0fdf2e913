#pragma once

// SIGTERM, SIGINT and SIGHUP end the session the way the quit command does:
// the event loop stops and the normal shutdown runs (the log says "выход").
namespace QuitOnSignal {
void install();
// A write to a pipe nobody reads any more (`kestrova 2>&1 | head` once head
// is done, a log reader gone) fails with EPIPE instead of ending the app.
// Called first thing, before any thread starts.
void surviveClosedPipes();
}
