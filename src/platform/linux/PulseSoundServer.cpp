/*
 * Reads the sound server's outputs, changes the default one, and signals when either moves, over a
 * connection that runs on libpulse's own thread. The first read, change or listener starts that
 * thread through started(). A request goes through Client::ask, which begins it under the loop's
 * lock and waits for a callback to finish the Query. News travels the other way: subscription
 * events on the loop's thread are posted to the owner, which emits the signals. When the
 * connection fails, a timer on the loop drops the context and connects anew. Code outside the
 * loop's thread must hold the loop's lock to touch the context or the timer.
 */
#include "platform/linux/PulseSoundServer.h"

#include "platform/core/MainThread.h"
#include "platform/linux/PulseLibrary.h"
#include "platform/log/DebugLog.h"

#include <QMetaMethod>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace {

// Bounds each wait for an answer and the wait for the first connection. The very first read can
// use both, so it may hold its caller for about a second.
constexpr auto answerWait = std::chrono::milliseconds(500);
// In microseconds, as pa_timeval_add takes it: 10 * 1,000,000.
constexpr pa_usec_t retryAfter = 10 * PA_USEC_PER_SEC;

// The server's strings may be null; they become a null QString instead of being read.
QString text(const char* value) { return value ? QString::fromUtf8(value) : QString(); }

// The bus decides first: "pci" gives builtIn, "usb" or "bluetooth" gives external. Without a bus,
// a sink flagged as hardware is external and anything else, such as a null sink, is virtual.
OutputTransport transportOf(const PulseLibrary* pa, const pa_sink_info& sink)
{
    const char* bus = pa->pa_proplist_gets(sink.proplist, PA_PROP_DEVICE_BUS);
    if (bus) {
        const std::string name(bus);
        // HDMI and DisplayPort outputs of the graphics card sit on pci too: a screen is no headset.
        return name == "pci" || name == "platform" ? OutputTransport::builtIn : OutputTransport::external;
    }
    return (sink.flags & PA_SINK_HARDWARE) ? OutputTransport::external : OutputTransport::virtualDevice;
}

SoundOutput outputOf(const PulseLibrary* pa, const pa_sink_info& sink)
{
    SoundOutput output;
    output.name = text(sink.name);
    output.description = text(sink.description);
    output.transport = transportOf(pa, sink);
    // The loudest channel counts, as a share of PA_VOLUME_NORM (65536), capped at 1. Channels at
    // 32768 and 49152 give 0.75, and an amplified 98304 gives 1.0 rather than 1.5. An invalid
    // volume leaves the field as SoundOutput set it.
    if (pa->pa_cvolume_valid(&sink.volume) && sink.volume.channels > 0)
        output.volume = std::min(1.0, double(pa->pa_cvolume_max(&sink.volume)) / double(PA_VOLUME_NORM));
    output.muted = sink.mute != 0;
    // A sink without ports has a null array, so the pointer is tested before the count and the
    // entries.
    for (std::uint32_t i = 0; sink.ports && i < sink.n_ports && sink.ports[i]; ++i) {
        const pa_sink_port_info& port = *sink.ports[i];
        // Many devices cannot detect a plug and report "unknown"; such a port counts as available,
        // and only a definite "no" rules it out.
        output.ports.append({text(port.name), text(port.description), port.available != PA_PORT_AVAILABLE_NO});
    }
    if (sink.active_port)
        output.activePort = text(sink.active_port->name);
    return output;
}

// One read from the main thread: started under the loop's lock, answered on
// the loop's thread (which holds the lock while it runs callbacks), waited for
// on the main thread with the lock released.
struct Query {
    explicit Query(const PulseLibrary* library)
        : pa(library)
    {
    }

    const PulseLibrary* pa;
    // Guards `done`. The loop's lock cannot serve here, because std::condition_variable waits on a
    // std::mutex.
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    pa_operation* operation = nullptr; // touched under the loop's lock only
    QList<SoundOutput> outputs;
    // A change's answer: 0 when the server took it, else its error number.
    int status = PA_ERR_CONNECTIONREFUSED;

    // Takes over the caller's reference to `op` and releases the previous one, so a Query holds at
    // most one operation; null just releases.
    void next(pa_operation* op)
    {
        if (operation)
            pa->pa_operation_unref(operation);
        operation = op;
    }
    // Setting the flag under the mutex keeps the waiter from testing it, missing the notification
    // and sleeping until the timeout.
    void finish()
    {
        std::lock_guard lock(mutex);
        done = true;
        answered.notify_all();
    }
};

void collectSink(pa_context*, const pa_sink_info* sink, int eol, void* data)
{
    auto* query = static_cast<Query*>(data);
    // libpulse calls once per sink and then once more with a nonzero eol and no sink: positive at
    // the end of the list, negative on an error. Both end the wait, so a failed lookup by name
    // leaves `outputs` empty.
    if (eol) {
        query->finish();
        return;
    }
    // An output without a name cannot be told apart: it counts as unread.
    if (sink && sink->name)
        query->outputs.append(outputOf(query->pa, *sink));
}

void changeAnswered(pa_context* context, int success, void* data)
{
    auto* query = static_cast<Query*>(data);
    // The error number belongs to the context and later calls may overwrite it, so it is read
    // within the callback.
    query->status = success ? 0 : query->pa->pa_context_errno(context);
    query->finish();
}

// Second half of a two-step read: the server info names the default sink, and this asks for that
// sink under the same Query. It must not finish the Query on success, since collectSink does that
// when the sink has arrived.
void defaultSinkKnown(pa_context* context, const pa_server_info* server, void* data)
{
    auto* query = static_cast<Query*>(data);
    if (!server || !server->default_sink_name) {
        query->finish();
        return;
    }
    pa_operation* op =
        query->pa->pa_context_get_sink_info_by_name(context, server->default_sink_name, collectSink, query);
    // Replaces the finished operation with the running one, so that a timeout in ask() cancels the
    // step that is still open.
    query->next(op);
    if (!op)
        query->finish();
}

} // namespace

// The connection and its callbacks. Static callbacks receive the Client as `data` and run on the
// loop's thread with its lock held, so they use the fields without locking.
struct PulseSoundServer::Client {
    PulseSoundServer* owner;
    QByteArray server;
    // libpulse and its thread, started by the first read or listener.
    bool tried = false;
    const PulseLibrary* pa = nullptr;
    pa_threaded_mainloop* loop = nullptr;
    // Everything below is touched under the loop's lock.
    pa_context* context = nullptr;
    // The one pending reconnect timer, or null; its callback and the destructor free it.
    pa_time_event* retry = nullptr;
    // The last default sink reported, kept so that server events which leave it unchanged raise no
    // signal.
    std::string defaultName;
    // True from the first failure until the next connection, so a long outage is logged once and
    // not at every retry.
    bool lost = false;
    bool stopping = false;
    // Whether the first connection has settled, for the constructor's wait.
    std::mutex settleMutex;
    std::condition_variable settled;
    bool hasSettled = false;

    // Needs the loop's lock: started() takes it, and retryDue() has it as a callback. Both ways of
    // failing end in disconnected(), which arms the next attempt.
    void connect()
    {
        context = pa->pa_context_new(pa->pa_threaded_mainloop_get_api(loop), "Kestrova");
        if (!context) {
            disconnected();
            return;
        }
        // Set before connecting so that no change of state goes unheard.
        pa->pa_context_set_state_callback(context, stateChanged, this);
        if (pa->pa_context_connect(context, server.isEmpty() ? nullptr : server.constData(),
                                   PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            disconnected();
    }

    void drop()
    {
        if (!context)
            return;
        // Disconnecting moves the context to TERMINATED; with the callback still set, that would
        // reach disconnected() and arm another retry.
        pa->pa_context_set_state_callback(context, nullptr, nullptr);
        pa->pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa->pa_context_disconnect(context);
        pa->pa_context_unref(context);
        context = nullptr;
    }

    bool ready() const { return context && pa->pa_context_get_state(context) == PA_CONTEXT_READY; }

    // Called on success and on failure alike, so a refused connection ends the wait in started()
    // at once instead of using up the half second.
    void settle()
    {
        std::lock_guard lock(settleMutex);
        hasSettled = true;
        settled.notify_all();
    }

    // Carries work from the loop's thread to the owner. The lambda keeps the owner's pointer and
    // not the Client's, so an action cannot reach the loop's state by accident.
    void post(std::function<void(PulseSoundServer&)> action)
    {
        PulseSoundServer* target = owner;
        MainThread::post(target, [target, action = std::move(action)] { action(*target); });
    }

    static void stateChanged(pa_context* context, void* data)
    {
        auto* client = static_cast<Client*>(data);
        switch (client->pa->pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            client->connected();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            client->disconnected();
            break;
        default:
            break;
        }
    }

    void connected()
    {
        // A subscription belongs to its context, and each reconnect makes a new context, so this
        // is repeated on every connection.
        pa->pa_context_set_subscribe_callback(context, serverEvent, this);
        if (pa_operation* op = pa->pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
                nullptr, nullptr))
            pa->pa_operation_unref(op);
        // Read before it is cleared. A first attempt that failed counts as an outage too, so the
        // connection that follows it is announced as a return.
        const bool back = lost;
        lost = false;
        if (back)
            post([](PulseSoundServer&) { DebugLog::write("audio", "звуковой сервер снова на связи"); });
        followDefault(back);
        settle();
    }

    void disconnected()
    {
        // Keeps the teardown in the destructor from arming a timer on a loop that is about to
        // stop.
        if (stopping)
            return;
        if (!lost) {
            lost = true;
            post([](PulseSoundServer&) {
                DebugLog::write("audio", "звуковой сервер не отвечает: выходы звука и громкость не отслеживаются");
            });
        }
        settle();
        // The context cannot be dropped inside its own callback: the retry does it.
        pa_mainloop_api* api = pa->pa_threaded_mainloop_get_api(loop);
        struct timeval due;
        pa->pa_timeval_add(pa->pa_gettimeofday(&due), retryAfter);
        // One failure may come here twice, through the state callback and through connect()'s own
        // check. Moving the existing timer keeps it to a single retry.
        if (retry)
            api->time_restart(retry, &due);
        else
            retry = api->time_new(api, &due, retryDue, this);
    }

    static void retryDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* data)
    {
        auto* client = static_cast<Client*>(data);
        // Freed and cleared before connect(), which may fail at once: disconnected() must then
        // create a new timer and not restart a freed one.
        api->time_free(event);
        client->retry = nullptr;
        client->drop();
        client->connect();
    }

    static void serverEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t, void* data)
    {
        auto* client = static_cast<Client*>(data);
        // The type packs the object's kind together with what happened to it. Masking leaves the
        // kind, so added, changed and removed sinks are all reported the same way.
        const unsigned facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SINK) {
            client->post([](PulseSoundServer& server) { Q_EMIT server.outputsChanged(); });
        } else if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
            // The event does not say what changed on the server, so the default's name is read
            // again and compared.
            if (pa_operation* op = client->pa->pa_context_get_server_info(context, defaultMaybeMoved, client))
                client->pa->pa_operation_unref(op);
        }
    }

    // Reads the default output's name; `announce` tells the main thread even
    // when it stayed the same (after the server came back).
    void followDefault(bool announce)
    {
        if (pa_operation* op = pa->pa_context_get_server_info(
                context, announce ? defaultAfterReturn : defaultFirstSeen, this))
            pa->pa_operation_unref(op);
    }

    static void defaultFirstSeen(pa_context*, const pa_server_info* info, void* data)
    {
        static_cast<Client*>(data)->defaultName = info && info->default_sink_name ? info->default_sink_name : "";
    }

    static void defaultAfterReturn(pa_context* context, const pa_server_info* info, void* data)
    {
        auto* client = static_cast<Client*>(data);
        // Stores the name before the signals are posted, so a later server event is compared with
        // the new default. Sinks may also have changed unheard during the outage, hence both
        // signals.
        defaultFirstSeen(context, info, data);
        client->post([](PulseSoundServer& server) {
            Q_EMIT server.defaultOutputChanged();
            Q_EMIT server.outputsChanged();
        });
    }

    static void defaultMaybeMoved(pa_context*, const pa_server_info* info, void* data)
    {
        auto* client = static_cast<Client*>(data);
        const std::string name = info && info->default_sink_name ? info->default_sink_name : "";
        if (name == client->defaultName)
            return;
        client->defaultName = name;
        client->post([](PulseSoundServer& server) { Q_EMIT server.defaultOutputChanged(); });
    }

    // Runs one read: `start` begins it under the lock; the answer is awaited
    // without the lock, and an answer that comes too late is cancelled.
    void ask(Query& query, const std::function<pa_operation*(pa_context*, Query&)>& start)
    {
        pa->pa_threaded_mainloop_lock(loop);
        // Without a connection the Query keeps its initial state: no outputs, and
        // PA_ERR_CONNECTIONREFUSED as the status.
        if (!ready()) {
            pa->pa_threaded_mainloop_unlock(loop);
            return;
        }
        // The lock is still held, so the answer cannot arrive before the operation is stored.
        query.next(start(context, query));
        const bool started = query.operation != nullptr;
        if (!started)
            query.status = pa->pa_context_errno(context);
        // The callbacks need this lock; waiting with it held would block the very answer being
        // awaited.
        pa->pa_threaded_mainloop_unlock(loop);
        if (started) {
            std::unique_lock lock(query.mutex);
            query.answered.wait_for(lock, answerWait, [&] { return query.done; });
        }
        // The Query lives on the caller's stack, so no callback may outlast this call. Under the
        // lock none can run, and a cancelled operation calls back no more.
        pa->pa_threaded_mainloop_lock(loop);
        {
            std::lock_guard lock(query.mutex);
            // Tested again because the answer may have arrived between the timeout and the lock;
            // it is then kept.
            if (!query.done && started) {
                if (query.operation)
                    pa->pa_operation_cancel(query.operation);
                // A list cut short is discarded: if three of five sinks had arrived, the caller
                // gets none rather than a partial list.
                query.outputs.clear();
                query.status = PA_ERR_TIMEOUT;
            }
        }
        query.next(nullptr);
        pa->pa_threaded_mainloop_unlock(loop);
    }
};

PulseSoundServer::PulseSoundServer(const QByteArray& server, QObject* parent)
    : SoundServer(parent), client_(std::make_unique<Client>())
{
    client_->owner = this;
    client_->server = server;
}

// The order matters: the timer and the context go under the lock, the lock is released because
// stopping joins a thread that needs it, and the loop is freed once that thread has ended.
PulseSoundServer::~PulseSoundServer()
{
    if (!client_->loop)
        return;
    const PulseLibrary* pa = client_->pa;
    pa->pa_threaded_mainloop_lock(client_->loop);
    client_->stopping = true;
    if (client_->retry)
        pa->pa_threaded_mainloop_get_api(client_->loop)->time_free(client_->retry);
    client_->drop();
    pa->pa_threaded_mainloop_unlock(client_->loop);
    pa->pa_threaded_mainloop_stop(client_->loop);
    pa->pa_threaded_mainloop_free(client_->loop);
}

// True means the loop runs, not that the server answered; ask() checks the connection for each
// request. `tried` has no lock, so calls must come from one thread.
bool PulseSoundServer::started()
{
    Client& client = *client_;
    if (client.tried)
        return client.loop != nullptr;
    // Set before the attempt, so a missing library or a loop that failed to start is not tried
    // again; later calls return false at once.
    client.tried = true;
    client.pa = PulseLibrary::get();
    if (client.pa)
        client.loop = client.pa->pa_threaded_mainloop_new();
    if (!client.loop || client.pa->pa_threaded_mainloop_start(client.loop) < 0) {
        DebugLog::write("audio", "звуковой сервер не отвечает: выходы звука и громкость не отслеживаются");
        if (client.loop)
            client.pa->pa_threaded_mainloop_free(client.loop);
        client.loop = nullptr;
        return false;
    }
    // The loop's thread is already running, so the context must be created under its lock.
    client.pa->pa_threaded_mainloop_lock(client.loop);
    client.connect();
    client.pa->pa_threaded_mainloop_unlock(client.loop);
    // The watchers read the default output as they start: give the first
    // connection a moment to settle.
    std::unique_lock lock(client.settleMutex);
    // The result is ignored on purpose of the flow: after a timeout the connection goes on in the
    // background, and a read made meanwhile comes back empty.
    client.settled.wait_for(lock, answerWait, [&client] { return client.hasSettled; });
    return true;
}

// Qt calls this when a slot is connected to a signal. The first listener may therefore wait up to
// half a second in connect().
void PulseSoundServer::connectNotify(const QMetaMethod& signal)
{
    // Whoever listens hears of changes from now on, read or not.
    if (signal == QMetaMethod::fromSignal(&SoundServer::defaultOutputChanged) ||
        signal == QMetaMethod::fromSignal(&SoundServer::outputsChanged))
        started();
}

std::optional<SoundOutput> PulseSoundServer::defaultOutput()
{
    if (!started())
        return std::nullopt;
    Query query(client_->pa);
    // Two requests chained in one Query, so a single half second covers the server info and the
    // sink together.
    client_->ask(query, [](pa_context* context, Query& q) {
        return q.pa->pa_context_get_server_info(context, defaultSinkKnown, &q);
    });
    // Empty when there is no connection, no default sink, an error or a timeout; the caller cannot
    // tell these apart.
    if (query.outputs.isEmpty())
        return std::nullopt;
    return query.outputs.first();
}

QList<SoundOutput> PulseSoundServer::outputs()
{
    if (!started())
        return {};
    Query query(client_->pa);
    client_->ask(query, [](pa_context* context, Query& q) {
        return q.pa->pa_context_get_sink_info_list(context, collectSink, &q);
    });
    // An empty list may mean a server without outputs as well as one that did not answer.
    return query.outputs;
}

int PulseSoundServer::select(const QString& output, const QString& port)
{
    if (!started())
        return PA_ERR_CONNECTIONREFUSED;
    // The lambda refers to these bytes; that holds because ask() runs it before it returns.
    const QByteArray sink = output.toUtf8();
    Query query(client_->pa);
    client_->ask(query, [&sink](pa_context* context, Query& q) {
        return q.pa->pa_context_set_default_sink(context, sink.constData(), changeAnswered, &q);
    });
    // An empty port leaves the sink on the port it has.
    if (!port.isEmpty()) {
        const QByteArray portName = port.toUtf8();
        Query portQuery(client_->pa);
        client_->ask(portQuery, [&sink, &portName](pa_context* context, Query& q) {
            return q.pa->pa_context_set_sink_port_by_name(context, sink.constData(), portName.constData(),
                                                          changeAnswered, &q);
        });
    }
    return query.status;
}
