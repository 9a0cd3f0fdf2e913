/*
 * Gathers the sound server client functions into one table of pointers that is filled at run time.
 * The two macros list the function names once, and each user expands them with its own F:
 * PulseLibrary turns every name into a typed slot, and open() turns every name into a lookup in
 * the opened library. A new function therefore needs one new line in the right list and nothing
 * else. Callers take the table from get(), check that one pointer for null, and call through its
 * members; since open() hands out a complete table or none, single slots need no check.
 */
#pragma once

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include <memory>

// The functions of libpulse and libpulse-simple the sound classes call,
// opened on first use rather than linked: the start maps neither them nor
// the dozen codec libraries libpulse brings. The headers give the types and
// constants only; every call goes through this table, named as in libpulse.
#define KESTROVA_PULSE_FUNCTIONS(F)                                                                          \
    F(pa_strerror)                                                                                           \
    F(pa_gettimeofday)                                                                                       \
    F(pa_timeval_add)                                                                                        \
    F(pa_usec_to_bytes)                                                                                      \
    F(pa_proplist_gets)                                                                                      \
    F(pa_cvolume_valid)                                                                                      \
    F(pa_cvolume_max)                                                                                        \
    F(pa_mainloop_new)                                                                                       \
    F(pa_mainloop_get_api)                                                                                   \
    F(pa_mainloop_prepare)                                                                                   \
    F(pa_mainloop_poll)                                                                                      \
    F(pa_mainloop_dispatch)                                                                                  \
    F(pa_mainloop_free)                                                                                      \
    F(pa_threaded_mainloop_new)                                                                              \
    F(pa_threaded_mainloop_start)                                                                            \
    F(pa_threaded_mainloop_stop)                                                                             \
    F(pa_threaded_mainloop_free)                                                                             \
    F(pa_threaded_mainloop_lock)                                                                             \
    F(pa_threaded_mainloop_unlock)                                                                           \
    F(pa_threaded_mainloop_get_api)                                                                          \
    F(pa_context_new)                                                                                        \
    F(pa_context_connect)                                                                                    \
    F(pa_context_disconnect)                                                                                 \
    F(pa_context_unref)                                                                                      \
    F(pa_context_errno)                                                                                      \
    F(pa_context_get_state)                                                                                  \
    F(pa_context_set_state_callback)                                                                         \
    F(pa_context_set_subscribe_callback)                                                                     \
    F(pa_context_subscribe)                                                                                  \
    F(pa_context_get_server_info)                                                                            \
    F(pa_context_get_sink_info_by_name)                                                                      \
    F(pa_context_get_sink_info_list)                                                                         \
    F(pa_context_get_source_info_list)                                                                       \
    F(pa_context_set_default_sink)                                                                           \
    F(pa_context_set_sink_port_by_name)                                                                      \
    F(pa_operation_unref)                                                                                    \
    F(pa_operation_cancel)                                                                                   \
    F(pa_stream_new)                                                                                         \
    F(pa_stream_connect_playback)                                                                            \
    F(pa_stream_disconnect)                                                                                  \
    F(pa_stream_unref)                                                                                       \
    F(pa_stream_get_state)                                                                                   \
    F(pa_stream_set_state_callback)                                                                          \
    F(pa_stream_set_write_callback)                                                                          \
    F(pa_stream_begin_write)                                                                                 \
    F(pa_stream_write)

// Kept apart from the list above because open() looks these names up in the other library's
// handle. A pa_simple name moved to the first list would not be found in libpulse, and one missing
// function refuses the whole table.
#define KESTROVA_PULSE_SIMPLE_FUNCTIONS(F)                                                                   \
    F(pa_simple_new)                                                                                         \
    F(pa_simple_read)                                                                                        \
    F(pa_simple_free)

// Owns both library handles and the pointers into them, so a slot may be called only while its
// table lives. Callers of get() receive a const table that no longer changes, which lets several
// threads read it without a lock.
class PulseLibrary {
public:
// Gives each slot the exact type of the function declared in the headers, so a call through the
// table is checked like a direct one. The leading :: is needed because the member has the same
// name as the global function. decltype does not evaluate its operand, so no link dependency on
// the library arises.
#define KESTROVA_PULSE_SLOT(name) decltype(&::name) name = nullptr;
    // For pa_strerror this expands to: decltype(&::pa_strerror) pa_strerror = nullptr;
    KESTROVA_PULSE_FUNCTIONS(KESTROVA_PULSE_SLOT)
    KESTROVA_PULSE_SIMPLE_FUNCTIONS(KESTROVA_PULSE_SLOT)
#undef KESTROVA_PULSE_SLOT

    // The process's table, opened by the first call from any thread; null
    // when the libraries are missing or lack a function (the log says why,
    // once): the sound classes then act as without a sound server.
    static const PulseLibrary* get();

    // The files to open; another name lets a test see a missing library.
    struct Files {
        // The name carries the ABI number, as the dynamic loader expects at run time; the plain
        // .so name usually comes with development packages only.
        const char* pulse = "libpulse.so.0";
        // Opened after libpulse, and only if that succeeded, so the logged reason is that of the
        // first failure.
        const char* simple = "libpulse-simple.so.0";
    };
    // Opens `files` into a table of their own, all of it or none (logged).
    static std::unique_ptr<PulseLibrary> open(const Files& files);

    // Also runs when open() gives up halfway, so either handle may still be null here. The table
    // of get() is released from its unique_ptr and never comes this way.
    ~PulseLibrary();
    // A copy would hold the same two handles and close each of them a second time.
    PulseLibrary(const PulseLibrary&) = delete;
    PulseLibrary& operator=(const PulseLibrary&) = delete;

private:
    // Private so that open() is the one way to a table: a default one has nothing but null slots,
    // and calling any of them would crash.
    PulseLibrary() = default;

    // Handles from dlopen, each closed once by the destructor; null means not opened.
    void* pulse_ = nullptr;
    void* simple_ = nullptr;
};
