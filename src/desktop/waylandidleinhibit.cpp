// SPDX-License-Identifier: GPL-3.0-or-later
#include "waylandidleinhibit.h"

#include "platform/qt/windowsystem.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstring>

#include <dlfcn.h>
#include <wayland-client-core.h>

namespace {

// The requests of idle-inhibit-unstable-v1 (wayland-protocols), by opcode.
constexpr uint32_t ManagerDestroy = 0;
// Each opcode is the position of its request in the tables below, so create_inhibitor must stay
// the second entry of ManagerRequests; reordering a table would send another request than the one
// meant.
constexpr uint32_t ManagerCreateInhibitor = 1;
constexpr uint32_t InhibitorDestroy = 0;
// wl_display.get_registry and wl_registry.bind, from the core protocol.
constexpr uint32_t DisplayGetRegistry = 1;
constexpr uint32_t RegistryBind = 0;
constexpr uint32_t ProtocolVersion = 1;
constexpr const char *ManagerName = "zwp_idle_inhibit_manager_v1";

const wl_message InhibitorRequests[] = {{"destroy", "", nullptr}};
const wl_interface InhibitorInterface
    = {"zwp_idle_inhibitor_v1", 1, 1, InhibitorRequests, 0, nullptr};
// The argument types of create_inhibitor: the new inhibitor and the surface, whose interface
// lives in the client library and is filled in once that is found.
const wl_interface *CreateInhibitorTypes[] = {&InhibitorInterface, nullptr};
// In "no", n is the id of the new inhibitor and o the surface object; CreateInhibitorTypes holds
// one interface for each, in that order.
const wl_message ManagerRequests[]
    = {{"destroy", "", nullptr}, {"create_inhibitor", "no", CreateInhibitorTypes}};
const wl_interface ManagerInterface = {ManagerName, 1, 2, ManagerRequests, 0, nullptr};

// Laid out as libwayland reads a registry's listener: one function pointer per event, in event
// order. Swapping the two members would call the wrong handler.
struct RegistryListener
{
    void (*global)(void *, wl_registry *, uint32_t, const char *, uint32_t);
    void (*globalRemove)(void *, wl_registry *, uint32_t);
};

} // namespace

// The few entry points of libwayland-client the inhibitor uses.
struct WaylandClient
{
    void *library = nullptr;
    decltype(&wl_proxy_marshal_flags) marshalFlags = nullptr;
    decltype(&wl_proxy_add_listener) addListener = nullptr;
    decltype(&wl_proxy_destroy) destroy = nullptr;
    decltype(&wl_proxy_get_version) version = nullptr;
    decltype(&wl_display_flush) flush = nullptr;
    const wl_interface *registryInterface = nullptr;
    const wl_interface *surfaceInterface = nullptr;

    // The library only if it is already in the process: Qt's Wayland plugin brought it.
    bool load()
    {
        // RTLD_NOLOAD maps nothing new, but a handle it returns still counts as a reference, which
        // the destructor gives back with dlclose.
        library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!library)
            return false;
        find(marshalFlags, "wl_proxy_marshal_flags");
        find(addListener, "wl_proxy_add_listener");
        find(destroy, "wl_proxy_destroy");
        find(version, "wl_proxy_get_version");
        find(flush, "wl_display_flush");
        find(registryInterface, "wl_registry_interface");
        find(surfaceInterface, "wl_surface_interface");
        // dlsym leaves a null for a name the library lacks. One missing entry fails the whole
        // load, so later code calls these pointers unchecked.
        return marshalFlags && addListener && destroy && version && flush && registryInterface
            && surfaceInterface;
    }

    template<class T>
    void find(T &entry, const char *name)
    {
        entry = reinterpret_cast<T>(dlsym(library, name));
    }

    ~WaylandClient()
    {
        if (library)
            dlclose(library);
    }
};

WaylandIdleInhibit::WaylandIdleInhibit()
{
    if (!WindowSystem::isWayland())
        return;
    // The connection belongs to Qt: it is borrowed here, flushed, and never closed.
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    m_display = native
        ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"))
        : nullptr;
    if (!m_display)
        return;
    m_client = new WaylandClient;
    if (!m_client->load()) {
        delete m_client;
        m_client = nullptr;
        return;
    }
    // Must be filled in before update() first creates an inhibitor, since libwayland reads the
    // argument types from this table.
    CreateInhibitorTypes[1] = m_client->surfaceInterface;
    // The compositor names its globals in events on a registry of our own, dispatched with
    // Qt's on the main thread.
    auto *display = reinterpret_cast<wl_proxy *>(m_display);
    // The null argument stands for the id of the new registry, which libwayland allocates itself.
    m_registry = m_client->marshalFlags(display, DisplayGetRegistry, m_client->registryInterface,
                                        m_client->version(display), 0, nullptr);
    // Static because libwayland keeps the pointer, not a copy, and calls through it whenever a
    // global comes or goes.
    static const RegistryListener listener
        = {&WaylandIdleInhibit::global, &WaylandIdleInhibit::globalRemove};
    if (m_registry) {
        m_client->addListener(
            m_registry, reinterpret_cast<void (**)()>(const_cast<RegistryListener *>(&listener)),
            this);
        // The answer comes in later events, so m_manager is still null when the constructor ends.
        // Until global() binds it, setInhibited() and setWindow() only record what is wanted.
        m_client->flush(m_display);
    }
}

// The inhibitor goes before the manager that made it, and the client last, since every call here
// runs through its pointers. The registry has no destroy request in the protocol, so only its
// local proxy is freed.
WaylandIdleInhibit::~WaylandIdleInhibit()
{
    if (!m_client)
        return;
    if (m_inhibitor)
        m_client->marshalFlags(m_inhibitor, InhibitorDestroy, nullptr, ProtocolVersion,
                               WL_MARSHAL_FLAG_DESTROY);
    if (m_manager)
        m_client->marshalFlags(m_manager, ManagerDestroy, nullptr, ProtocolVersion,
                               WL_MARSHAL_FLAG_DESTROY);
    if (m_registry)
        m_client->destroy(m_registry);
    m_client->flush(m_display);
    delete m_client;
}

void WaylandIdleInhibit::global(void *data, wl_registry *, uint32_t name, const char *interface,
                                uint32_t)
{
    auto *self = static_cast<WaylandIdleInhibit *>(data);
    // The first manager announced is kept; another one is ignored while it is bound.
    if (self->m_manager || std::strcmp(interface, ManagerName) != 0)
        return;
    // The arguments follow wl_registry.bind: the global's number, then interface name and version,
    // then null for the new id.
    self->m_manager = self->m_client->marshalFlags(self->m_registry, RegistryBind,
                                                   &ManagerInterface, ProtocolVersion, 0, name,
                                                   ManagerName, ProtocolVersion, nullptr);
    self->m_managerName = name;
    // Carries out a wish recorded before the manager was known.
    self->update();
}

void WaylandIdleInhibit::globalRemove(void *data, wl_registry *, uint32_t name)
{
    auto *self = static_cast<WaylandIdleInhibit *>(data);
    if (!self->m_manager || name != self->m_managerName)
        return;
    // setInhibited(false) must run while m_manager is still set, or update() would return early
    // and leave the inhibitor behind. It also clears m_wanted, so the wish is put back afterwards:
    // if it was true, a manager announced later gets a new inhibitor at once.
    const bool wanted = self->m_wanted;
    self->setInhibited(false);
    self->m_client->marshalFlags(self->m_manager, ManagerDestroy, nullptr, ProtocolVersion,
                                 WL_MARSHAL_FLAG_DESTROY);
    self->m_manager = nullptr;
    self->m_wanted = wanted;
}

void WaylandIdleInhibit::setWindow(QWindow *window)
{
    m_window = window;
    update();
}

void WaylandIdleInhibit::setInhibited(bool inhibited)
{
    m_wanted = inhibited;
    update();
}

void WaylandIdleInhibit::update()
{
    if (!m_manager)
        return;
    // Acts only on a difference between wish and state, so a repeated setInhibited(true) makes no
    // second inhibitor.
    if (m_wanted && !m_inhibitor && m_window) {
        auto *surface = static_cast<wl_proxy *>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface",
                                                                                m_window));
        // Without a surface m_wanted stays true, and the next call of update() tries again.
        if (!surface)
            return;
        m_inhibitor = m_client->marshalFlags(m_manager, ManagerCreateInhibitor, &InhibitorInterface,
                                             ProtocolVersion, 0, nullptr, surface);
    } else if (!m_wanted && m_inhibitor) {
        // The flag frees the proxy along with the request, so the pointer is dead afterwards and
        // must be cleared.
        m_client->marshalFlags(m_inhibitor, InhibitorDestroy, nullptr, ProtocolVersion,
                               WL_MARSHAL_FLAG_DESTROY);
        m_inhibitor = nullptr;
    } else {
        return;
    }
    // Sent now rather than when Qt next flushes: the request is small and never waits.
    m_client->flush(m_display);
}
