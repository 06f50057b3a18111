// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameextents.h"

#include "platform/qt/windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <xcb/xcb.h>

namespace {

// Talks to the X server through xcb to ask for a window's frame, read it and watch for it. The
// request goes to the root window as a client message; the answer arrives as a property on the
// window itself, which is read on demand or again whenever a native event filter sees it change.
// Each entry point gives up quietly when there is no X11 connection, so callers need no platform
// check of their own. xcb hands over its replies to be freed by the caller, so they are held in
// owning pointers.
template<class Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template<class Reply>
ReplyPointer<Reply> owned(Reply *reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

// An atom stays the same for the whole X connection, and the program has one: each name is
// asked for once, not on every window shown.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // The transparent comparator lets a name be looked up without building a string. No lock
    // guards the map, so calls must stay on one thread.
    static std::map<std::string, xcb_atom_t, std::less<>> known;
    if (const auto found = known.find(std::string_view(name)); found != known.end())
        return found->second;
    // The 0 has the server create the atom if nobody has used the name yet, so a name unknown so
    // far still gives a usable atom.
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const auto reply = owned(xcb_intern_atom_reply(c, cookie, nullptr));
    // A failure is not remembered: the next call asks again.
    if (!reply)
        return XCB_ATOM_NONE;
    known.emplace(name, reply->atom);
    return reply->atom;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The window a property of type WINDOW names, or none.
xcb_window_t windowProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    // Lengths are asked for in 32-bit units but reported in bytes, so the 1 here matches the 4
    // checked below.
    const auto cookie = xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1);
    const auto reply = owned(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

// Watches the X events for the window manager's announcement of one window's frame.
class AnnouncementWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    // Being a child of the window, the watch dies with it, so `m_window` cannot dangle. Taking the
    // window's id creates its native window if it has none yet.
    AnnouncementWatch(QWidget *window, xcb_atom_t extents, int patienceMs,
                      std::function<void(QMargins)> callback)
        : QObject(window), m_window(window), m_id(static_cast<xcb_window_t>(window->winId())),
          m_extents(extents), m_callback(std::move(callback))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        // Ends the watch without calling back. If the watch goes first, the timer goes with it.
        QTimer::singleShot(patienceMs, this, &QObject::deleteLater);
    }

    ~AnnouncementWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    // Returns false on every path, so that Qt still handles the event itself.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (m_done || eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit only marks an event sent by another client: 156 & 0x7F is 28, a property
        // change like any other.
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (change->window != m_id || change->atom != m_extents
            || change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        // The event says that the property changed, not to what, so the value is read back. One
        // that cannot be read leaves the watch running.
        if (const std::optional<QMargins> frame = FrameExtents::announced(m_window)) {
            // Set before the callback, since deletion waits for the event loop and another change
            // may come in until then.
            m_done = true;
            m_callback(*frame);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    xcb_window_t m_id;
    xcb_atom_t m_extents;
    std::function<void(QMargins)> m_callback;
    bool m_done = false;
};

} // namespace

namespace FrameExtents {

bool windowManagerRunning()
{
    xcb_connection_t *c = WindowSystem::x11Connection();
    if (!c)
        return false;
    // A running window manager names a window of its own on the root window, and that
    // window names itself; a stale name left by one that has gone does not.
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t child = windowProperty(c, rootWindow(c), check);
    return child != XCB_WINDOW_NONE && windowProperty(c, child, check) == child;
}

void request(QWidget *window)
{
    xcb_connection_t *c = WindowSystem::x11Connection();
    if (!c)
        return;
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    // The mask picks who receives the message: clients listening for substructure changes on the
    // root window, as a window manager does.
    xcb_send_event(c, 0, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    // No reply is awaited that would push the message out of xcb's buffer, so it is flushed here.
    xcb_flush(c);
}

std::optional<QMargins> announced(QWidget *window)
{
    xcb_connection_t *c = WindowSystem::x11Connection();
    if (!c)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto cookie
        = xcb_get_property(c, 0, id, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
    const auto reply = owned(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // Left, right, top, bottom, in device pixels.
    const auto *sides = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    const qreal ratio = window->devicePixelRatioF();
    const auto logical = [ratio](std::uint32_t side) { return qRound(side / ratio); };
    // QMargins takes left, top, right, bottom, hence the order 0, 2, 1, 3. At a ratio of 2, sides
    // of 4, 4, 56, 4 become left 2, top 28, right 2, bottom 2.
    return QMargins(logical(sides[0]), logical(sides[2]), logical(sides[1]), logical(sides[3]));
}

void onAnnounced(QWidget *window, int patienceMs, std::function<void(QMargins)> callback)
{
    // Without a connection the callback is dropped uncalled; a caller that must go on regardless
    // needs a timer of its own.
    xcb_connection_t *c = WindowSystem::x11Connection();
    if (!c)
        return;
    // Owned by the window. Only a later change calls back, so a frame already announced has to be
    // read with `announced`.
    new AnnouncementWatch(window, atom(c, "_NET_FRAME_EXTENTS"), patienceMs, std::move(callback));
}

} // namespace FrameExtents
