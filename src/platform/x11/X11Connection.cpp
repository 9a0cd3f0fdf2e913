/*
 * Gives the X11 code its access to Qt's own connection, along with cached atoms, extension checks
 * and device queries, and deals with a server that breaks off or never answers. Most functions
 * start from connection() and return an empty value when it is null. The loss watch works through
 * Qt's message handler: its constructor puts noticeLoss in front of the previous handler, and each
 * message on the main thread then prompts a check of the connection. The display probe shares none
 * of this and opens a connection of its own on a separate thread.
 */
#include "platform/x11/X11Connection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QThread>

#include <xcb/damage.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <cstring>

xcb_connection_t* X11::connection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    // The interface is null when Qt runs on another platform plugin, which is how callers learn
    // that there is no X11.
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool X11::xfixesReady(xcb_connection_t* c)
{
    static xcb_connection_t* asked = nullptr;
    static bool ready = false;
    // The answer is kept for the last connection asked about, a failure included, so repeated
    // calls cost no round trip.
    if (asked != c) {
        asked = c;
        xcb_xfixes_query_version_reply_t* reply = xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr);
        ready = reply && reply->major_version >= 2;
        std::free(reply);
    }
    return ready;
}

bool X11::damageReady(xcb_connection_t* c)
{
    static xcb_connection_t* asked = nullptr;
    static bool ready = false;
    if (asked != c) {
        asked = c;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
        // The version is asked only when the extension is present: xcb shuts the whole connection
        // down on a request for an extension the server lacks.
        xcb_damage_query_version_reply_t* reply =
            damage && damage->present
                ? xcb_damage_query_version_reply(
                      c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
                      nullptr)
                : nullptr;
        ready = reply != nullptr;
        std::free(reply);
    }
    return ready;
}

xcb_atom_t X11::compositorSelection()
{
    // The screen Qt opened, as the display name says (":0.1" is screen 1).
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A display name that cannot be parsed falls back to screen 0; host is then still null, which
    // free accepts.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    return atom(QByteArray("_NET_WM_CM_S" + QByteArray::number(screen)).constData());
}

bool X11::hasXTest()
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(c, &xcb_test_id);
    return test && test->present;
}

std::vector<std::uint16_t> X11::masterDevices(xcb_connection_t* c, std::uint16_t type)
{
    std::vector<std::uint16_t> masters;
    const std::unique_ptr<xcb_input_xi_query_device_reply_t, decltype(&std::free)> reply(
        xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL_MASTER), nullptr),
        &std::free);
    if (!reply)
        return masters;
    // Both pointers and keyboards come back, so the type is filtered here. The records vary in
    // length and can be stepped through only with xcb's iterator.
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply.get()); it.rem; xcb_input_xi_device_info_next(&it))
        if (it.data->type == type)
            masters.push_back(it.data->deviceid);
    return masters;
}

xcb_window_t X11::rootWindow()
{
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem > 0 ? it.data->root : 0;
}

xcb_atom_t X11::atom(const char* name)
{
    static QHash<QByteArray, xcb_atom_t> cache;
    const QByteArray key(name);
    if (auto it = cache.constFind(key); it != cache.cend())
        return *it;
    xcb_connection_t* c = connection();
    if (!c)
        return XCB_ATOM_NONE;
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    // A failed request is not cached, so the next call for the same name asks again.
    if (atom != XCB_ATOM_NONE)
        cache.insert(key, atom);
    return atom;
}

namespace {

// The one watch installed, touched on the main thread only; the handler it
// replaced, read from any thread.
struct LossWatch {
    xcb_connection_t* connection = nullptr;
    std::function<void()> lost;
};
LossWatch* lossWatch = nullptr;
std::atomic<QtMessageHandler> handlerBefore{nullptr};

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void noticeLoss(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    handlerBefore.load()(type, context, message);
    if (!onMainThread() || !lossWatch || !lossWatch->lost)
        return;
    // The callback is taken out before it runs, so a message logged from inside it comes back
    // here, finds it empty and does not start it twice.
    if (xcb_connection_has_error(lossWatch->connection) != 0)
        std::exchange(lossWatch->lost, {})();
}

} // namespace

X11::ConnectionLossWatch::ConnectionLossWatch(std::function<void()> lost)
{
    xcb_connection_t* c = connection();
    if (!c || lossWatch)
        return;
    // Filled in before the handler is installed, because noticeLoss reads it. A second watch made
    // while one exists never gets here, and its destructor then leaves the first alone.
    lossWatch = new LossWatch{c, std::move(lost)};
    installed_ = true;
    handlerBefore = qInstallMessageHandler(noticeLoss);
}

X11::ConnectionLossWatch::~ConnectionLossWatch()
{
    if (!installed_)
        return;
    qInstallMessageHandler(handlerBefore);
    delete std::exchange(lossWatch, nullptr);
}

X11::DisplayAnswer X11::probeDisplay(std::chrono::milliseconds limit)
{
    // xcb_connect has no time limit of its own, so it runs on a thread of its
    // own; a probe that never returns is left behind, as the app then quits.
    auto probe = std::make_shared<std::promise<bool>>();
    // The promise is shared with the thread, so an answer that comes after the limit still has
    // somewhere to go when this function has returned. Dropping the future does not wait for the
    // thread.
    std::future<bool> answer = probe->get_future();
    std::thread([probe] {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const bool reachable = xcb_connection_has_error(c) == 0;
        // xcb_connect returns an object even when it fails, and that must be released too.
        xcb_disconnect(c);
        probe->set_value(reachable);
    }).detach();
    if (answer.wait_for(limit) != std::future_status::ready)
        return DisplayAnswer::silent;
    return answer.get() ? DisplayAnswer::answers : DisplayAnswer::refuses;
}
