// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventsounds.h"

#include <QDeadlineTimer>

#include <canberra.h>

#include <cstdio>

namespace {

constexpr int ExitPatienceMs = 1000;

// The sound theme's names: a short warning, and the alarm of a time that has run out.
const char *eventId(EventSounds::Sound sound)
{
    return sound == EventSounds::Sound::LowTime ? "dialog-warning" : "alarm-clock-elapsed";
}

const char *description(EventSounds::Sound sound)
{
    return sound == EventSounds::Sound::LowTime ? "Dieci secondi" : "Tempo!";
}

} // namespace

// Lives on the sounds' thread; the context is made there at the first sound, so that a
// clock whose sounds stay off never connects to the sound server.
class EventSounds::Player : public QObject
{
public:
    ~Player() override
    {
        if (m_context)
            ca_context_destroy(m_context);
    }

    void play(Sound sound)
    {
        if (!m_context && !open())
            return;
        // Each sound cuts short the one before it: the flag's does not wait for the warning.
        ca_context_cancel(m_context, 1);
        const int result = ca_context_play(m_context, 1, CA_PROP_EVENT_ID, eventId(sound),
                                           CA_PROP_EVENT_DESCRIPTION, description(sound),
                                           CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
        if (result != CA_SUCCESS)
            complain(result);
    }

private:
    bool open()
    {
        ca_context *context = nullptr;
        int result = ca_context_create(&context);
        if (result == CA_SUCCESS)
            result
                = ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Velanto",
                                          CA_PROP_APPLICATION_ID, "org.velanto.Velanto", nullptr);
        if (result == CA_SUCCESS)
            result = ca_context_open(context);
        if (result != CA_SUCCESS) {
            if (context)
                ca_context_destroy(context);
            complain(result);
            return false;
        }
        m_context = context;
        return true;
    }

    // One line, once: a clock without sound is still a clock.
    void complain(int result)
    {
        if (m_complained)
            return;
        m_complained = true;
        std::fprintf(stderr, "velanto: suoni non disponibili: %s\n", ca_strerror(result));
        std::fflush(stderr);
    }

    ca_context *m_context = nullptr;
    bool m_complained = false;
};

EventSounds::EventSounds(QObject *parent)
    : QObject(parent), m_thread(new QThread), m_player(new Player)
{
    m_thread->setObjectName(QStringLiteral("sounds"));
    m_player->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_player, &QObject::deleteLater);
    m_thread->start(QThread::LowPriority);
}

EventSounds::~EventSounds()
{
    m_thread->quit();
    // A sound server that took the connection and never answers (a stopped daemon) holds
    // the thread in libcanberra: the program ends without it rather than wait for it.
    if (m_thread->wait(QDeadlineTimer(ExitPatienceMs)))
        delete m_thread;
}

void EventSounds::play(Sound sound)
{
    QMetaObject::invokeMethod(
        m_player, [player = m_player, sound] { player->play(sound); }, Qt::QueuedConnection);
}
