/*
 * Builds a front-first snapshot of the desktop's windows from what the X server and the window
 * manager report. A snapshot takes the cached atoms, reads the root window's properties, then
 * sends the requests for the listed windows in one batch, so the number of round trips does not
 * grow with the list. Ids and cookies sit in parallel vectors, and a window is judged only after
 * its replies are in. Failures and successes share the logged_ flag, so a lasting failure is
 * logged once and not at every snapshot.
 */
#include "platform/x11/X11WindowList.h"

#include "platform/linux/QtScreens.h"
#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"

#include <QCoreApplication>

#include <xcb/res.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// xcb hands replies over as malloc'ed blocks, so they must go back through free, not delete. A
// failed request gives a null pointer, for which unique_ptr does not call this.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// A window's _NET_WM_DESKTOP when it is on every desktop.
constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

// The requests of one window, sent before any reply is awaited.
struct Requests {
    xcb_get_geometry_cookie_t geometry;
    // Geometry alone gives x and y relative to the parent, which is the manager's frame once the
    // window has been reparented. Translating the window's own origin gives its place on the root
    // instead.
    xcb_translate_coordinates_cookie_t place;
    xcb_get_property_cookie_t desktop;
    xcb_get_property_cookie_t state;
    xcb_get_property_cookie_t type;
    xcb_get_property_cookie_t extents;
    xcb_get_property_cookie_t pid;
    xcb_get_property_cookie_t opacity;
    // Sent only when the server speaks X-Resource 1.2; empty means there is no reply to collect.
    std::optional<xcb_res_query_client_ids_cookie_t> owner;
};

bool contains(const xcb_ewmh_get_atoms_reply_t& atoms, xcb_atom_t atom)
{
    return std::find(atoms.atoms, atoms.atoms + atoms.atoms_len, atom) != atoms.atoms + atoms.atoms_len;
}

} // namespace

// What stays the same between snapshots: the EWMH atoms, the screen number the EWMH calls need,
// and whether the server can be asked for process ids.
struct X11WindowList::Atoms {
    xcb_ewmh_connection_t ewmh{};
    // Qt's screen among the connection's.
    int screen = 0;
    xcb_atom_t opacity = XCB_ATOM_NONE;
    // The server can name a window's process (X-Resource 1.2).
    bool clientIds = false;

    ~Atoms() { xcb_ewmh_connection_wipe(&ewmh); }

    // Walks the window's types in the order it lists them, so an unknown type followed by UTILITY
    // and NORMAL gives utility. Empty stands for the desktop's background, which windows() leaves
    // out; it does not mean an unknown type.
    std::optional<WindowType> type(const xcb_ewmh_get_atoms_reply_t& types) const
    {
        // The first type we know; a window that names none is a normal one.
        for (std::uint32_t i = 0; i < types.atoms_len; ++i) {
            const xcb_atom_t t = types.atoms[i];
            if (t == ewmh._NET_WM_WINDOW_TYPE_DESKTOP)
                return std::nullopt;
            if (t == ewmh._NET_WM_WINDOW_TYPE_NORMAL)
                return WindowType::normal;
            if (t == ewmh._NET_WM_WINDOW_TYPE_DIALOG)
                return WindowType::dialog;
            if (t == ewmh._NET_WM_WINDOW_TYPE_UTILITY)
                return WindowType::utility;
            if (t == ewmh._NET_WM_WINDOW_TYPE_TOOLBAR)
                return WindowType::toolbar;
            if (t == ewmh._NET_WM_WINDOW_TYPE_MENU)
                return WindowType::menu;
            if (t == ewmh._NET_WM_WINDOW_TYPE_SPLASH)
                return WindowType::splash;
            if (t == ewmh._NET_WM_WINDOW_TYPE_DOCK)
                return WindowType::dock;
        }
        return WindowType::normal;
    }
};

X11WindowList::X11WindowList() = default;

// Defined here, where Atoms is complete: unique_ptr cannot delete the type the header only
// declares.
X11WindowList::~X11WindowList() = default;

// Waits for the server on the first successful call only; later calls return the stored object.
// The pointer stays owned by atoms_, and null means there is no connection or the atoms could not
// be interned.
X11WindowList::Atoms* X11WindowList::atoms()
{
    if (atoms_)
        return atoms_.get();
    xcb_connection_t* c = X11::connection();
    if (!c)
        return nullptr;
    auto atoms = std::make_unique<Atoms>();
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(c, &atoms->ewmh);
    if (!cookies || !xcb_ewmh_init_atoms_replies(&atoms->ewmh, cookies, nullptr))
        return nullptr;
    // A display may have several screens; the one whose root is Qt's root is ours. The client list
    // and the current desktop are asked for by this number.
    for (int i = 0; i < atoms->ewmh.nb_screens; ++i)
        if (atoms->ewmh.screens[i]->root == X11::rootWindow())
            atoms->screen = i;
    atoms->opacity = X11::atom("_NET_WM_WINDOW_OPACITY");
    if (const xcb_query_extension_reply_t* res = xcb_get_extension_data(c, &xcb_res_id); res && res->present) {
        const Reply<xcb_res_query_version_reply_t> version(
            xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), nullptr));
        // Asking for client ids came with version 1.2: a server answering 1.2 or 2.0 passes, one
        // answering 1.0 does not, and windows are then known by _NET_WM_PID alone.
        atoms->clientIds = version && (version->server_major > 1 || version->server_minor >= 2);
    }
    // Stored only once everything is filled in, so a call that failed above leaves atoms_ empty
    // and the next call tries again.
    atoms_ = std::move(atoms);
    return atoms_.get();
}

// Logs only the first failure in a row, whatever its reason; a different reason later in the same
// run of failures stays unlogged. A complete snapshot clears the flag.
void X11WindowList::unreadable(const char* why)
{
    if (logged_)
        return;
    logged_ = true;
    DebugLog::write("windows", QString::fromUtf8(why));
}

QList<DesktopWindow> X11WindowList::windows()
{
    xcb_connection_t* c = X11::connection();
    Atoms* a = atoms();
    if (!c || !a) {
        unreadable("список окон недоступен: нет X-сервера");
        return {};
    }
    xcb_ewmh_connection_t* ewmh = &a->ewmh;
    const xcb_window_t root = X11::rootWindow();

    // The root's part: the manager, the stacking list and the current desktop.
    const xcb_get_property_cookie_t checkCookie = xcb_ewmh_get_supporting_wm_check(ewmh, root);
    const xcb_get_property_cookie_t stackCookie = xcb_ewmh_get_client_list_stacking(ewmh, a->screen);
    const xcb_get_property_cookie_t desktopCookie = xcb_ewmh_get_current_desktop(ewmh, a->screen);
    xcb_window_t manager = XCB_WINDOW_NONE;
    // All three root replies are taken before any of the returns below, so none is left waiting on
    // the connection that Qt shares.
    const bool hasManager = xcb_ewmh_get_supporting_wm_check_reply(ewmh, checkCookie, &manager, nullptr);
    xcb_ewmh_get_windows_reply_t stack{};
    const bool hasList = xcb_ewmh_get_client_list_stacking_reply(ewmh, stackCookie, &stack, nullptr);
    std::uint32_t currentDesktop = 0;
    const bool hasDesktop = xcb_ewmh_get_current_desktop_reply(ewmh, desktopCookie, &currentDesktop, nullptr);
    std::vector<xcb_window_t> ids;
    if (hasList) {
        // Copied first, because the wipe frees the reply that stack.windows points into.
        ids.assign(stack.windows, stack.windows + stack.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&stack);
    }
    if (!hasManager) {
        unreadable("нет оконного менеджера EWMH — окон не видно");
        return {};
    }
    if (!hasList) {
        unreadable("список окон не читается");
        return {};
    }

    // Every window's part, all sent before the first reply is awaited. The
    // manager's own check window must name itself, or the check on the root
    // is left over from a manager that has gone.
    const xcb_get_property_cookie_t selfCookie = xcb_ewmh_get_supporting_wm_check(ewmh, manager);
    std::vector<Requests> requests;
    requests.reserve(ids.size());
    for (const xcb_window_t id : ids) {
        // The order of these initialisers must match the fields of Requests: most cookies share
        // one type, so a swap would compile and read the wrong property.
        Requests r{xcb_get_geometry(c, id),
                   xcb_translate_coordinates(c, id, root, 0, 0),
                   xcb_ewmh_get_wm_desktop(ewmh, id),
                   xcb_ewmh_get_wm_state(ewmh, id),
                   xcb_ewmh_get_wm_window_type(ewmh, id),
                   xcb_ewmh_get_frame_extents(ewmh, id),
                   xcb_ewmh_get_wm_pid(ewmh, id),
                   xcb_get_property(c, 0, id, a->opacity, XCB_ATOM_CARDINAL, 0, 1),
                   std::nullopt};
        if (a->clientIds) {
            const xcb_res_client_id_spec_t spec{id, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            r.owner = xcb_res_query_client_ids(c, 1, &spec);
        }
        requests.push_back(r);
    }

    xcb_window_t self = XCB_WINDOW_NONE;
    const bool managerAlive = xcb_ewmh_get_supporting_wm_check_reply(ewmh, selfCookie, &self, nullptr) &&
                              self == manager;

    const xcb_setup_t* setup = xcb_get_setup(c);
    const qint64 ourPid = QCoreApplication::applicationPid();
    const DesktopSpace space = QtScreens::desktopSpace();

    QList<DesktopWindow> list;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const xcb_window_t id = ids[i];
        const Requests& r = requests[i];
        // Every reply is collected, also of a window that is skipped.
        const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, r.geometry, nullptr));
        const Reply<xcb_translate_coordinates_reply_t> place(
            xcb_translate_coordinates_reply(c, r.place, nullptr));
        // A window that does not name its desktop counts as being on all of them and is kept.
        std::uint32_t desktop = allDesktops;
        const bool hasWindowDesktop = xcb_ewmh_get_wm_desktop_reply(ewmh, r.desktop, &desktop, nullptr);
        xcb_ewmh_get_atoms_reply_t state{};
        const bool hasState = xcb_ewmh_get_wm_state_reply(ewmh, r.state, &state, nullptr);
        xcb_ewmh_get_atoms_reply_t types{};
        const bool hasType = xcb_ewmh_get_wm_window_type_reply(ewmh, r.type, &types, nullptr);
        xcb_ewmh_get_extents_reply_t extents{};
        // Without frame extents the frame is taken to be the window with its X border.
        if (!xcb_ewmh_get_frame_extents_reply(ewmh, r.extents, &extents, nullptr))
            extents = {};
        std::uint32_t pid = 0;
        const bool hasPid = xcb_ewmh_get_wm_pid_reply(ewmh, r.pid, &pid, nullptr) && pid != 0;
        const Reply<xcb_get_property_reply_t> opacity(xcb_get_property_reply(c, r.opacity, nullptr));
        std::optional<qint64> owner;
        if (hasPid)
            owner = pid;
        if (r.owner) {
            const Reply<xcb_res_query_client_ids_reply_t> clients(
                xcb_res_query_client_ids_reply(c, *r.owner, nullptr));
            // _NET_WM_PID wins when the window sets it; the server's own answer only fills the
            // gap. The reply is taken in both cases.
            if (clients && !owner)
                for (auto it = xcb_res_query_client_ids_ids_iterator(clients.get()); it.rem;
                     xcb_res_client_id_value_next(&it))
                    if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && it.data->length >= 4)
                        owner = *xcb_res_client_id_value_value(it.data);
        }
        // These tests and the type lookup read arrays inside the replies, so they must come before
        // the two wipes below.
        const bool hidden = hasState && contains(state, ewmh->_NET_WM_STATE_HIDDEN);
        const bool fullScreen = hasState && contains(state, ewmh->_NET_WM_STATE_FULLSCREEN);
        const std::optional<WindowType> type = hasType ? a->type(types) : WindowType::normal;
        if (hasState)
            xcb_ewmh_get_atoms_reply_wipe(&state);
        if (hasType)
            xcb_ewmh_get_atoms_reply_wipe(&types);

        // Gone since the list was read, minimised, on another desktop, the
        // desktop's background, or ours.
        if (!geometry || !place || hidden || !type)
            continue;
        // Skips only when both desktops are known. With desktop 1 current, a window on 2 goes,
        // while one on 1 or on 0xFFFFFFFF stays.
        if (hasDesktop && hasWindowDesktop && desktop != allDesktops && desktop != currentDesktop)
            continue;
        // The id bits outside the mask name the client, which catches windows made on this
        // connection. The process id also catches ours made on another one; an unknown owner never
        // equals it.
        if ((id & ~setup->resource_id_mask) == setup->resource_id_base || owner == ourPid)
            continue;

        // The translated point lies inside the X border, so the border is taken off along with the
        // extents. A window of 800x600 at (110, 130) with no border and extents of 2 left, 2
        // right, 30 top and 2 bottom gives a frame at (108, 100) of 804x632.
        const int border = geometry->border_width;
        const QRect pixels(place->dst_x - border - int(extents.left), place->dst_y - border - int(extents.top),
                           geometry->width + 2 * border + int(extents.left + extents.right),
                           geometry->height + 2 * border + int(extents.top + extents.bottom));
        DesktopWindow window{id, space.fromQt(X11::logicalRect(pixels)), owner, std::nullopt, *type, fullScreen};
        // An unset property comes back with another type, and alpha then keeps its default. The
        // full 32-bit range maps to 0 to 1: 0xFFFFFFFF is 1.0 and 0x80000000 about 0.5.
        if (opacity && opacity->type == XCB_ATOM_CARDINAL && opacity->format == 32 &&
            xcb_get_property_value_length(opacity.get()) >= 4)
            window.alpha = *static_cast<const std::uint32_t*>(xcb_get_property_value(opacity.get())) / 4294967295.0;
        list.push_back(window);
    }
    // Judged after the loop, so that the replies of every window have been collected before the
    // list is dropped.
    if (!managerAlive) {
        unreadable("нет оконного менеджера EWMH — окон не видно");
        return {};
    }
    // From here a new failure is logged again.
    logged_ = false;
    // The stacking list runs from the bottom up.
    std::reverse(list.begin(), list.end());
    return list;
}
