// SPDX-License-Identifier: GPL-3.0-or-later
#include "longruns.h"

#include "checkedsession.h"

#include "app/qt/orologio.h"
#include "app/qt/velantoapp.h"
#include "platform/qt/labelcontrol.h"

#include <QElapsedTimer>
#include <QString>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELANTO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELANTO_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef VELANTO_ADDRESS_SANITIZER
// The sanitizer runtime's own count (sanitizer/allocator_interface.h, not installed with
// every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr long long MiB = 1024 * 1024;
constexpr int HighestMoveNumber = 32767;
constexpr int MovesPastTheHighest = 3;

// The memory the program holds. Under AddressSanitizer the resident figure counts the
// sanitizer's own as well: its allocator maps a region for each size of block and keeps
// every page it has touched, with shadow memory beside them, so a game that comes to new
// sizes of text late (five-digit move numbers) reads as growth with no more memory held.
// There the figure is what the program has allocated and not yet freed.
#ifdef VELANTO_ADDRESS_SANITIZER
long long heldBytes()
{
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
}

const char *const HeldMemory = "allocated memory";
#else
long long heldBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

const char *const HeldMemory = "resident memory";
#endif

// A session played line by line, stopping at the first failure, that measures the memory
// held once a minute of virtual time has passed and again at the end.
class LongRun
{
public:
    explicit LongRun(const char *name) : m_name(name) { m_elapsed.start(); }

    bool play(const QString &line)
    {
        if (!m_failure.isEmpty())
            return false;
        m_failure = m_session.play(line);
        if (!m_failure.isEmpty()) {
            std::fprintf(stdout, "FAIL %s, step %d: %s\n  %s\n", m_name, m_session.steps(),
                         line.toUtf8().constData(), m_failure.toUtf8().constData());
            return false;
        }
        // Memory is first measured once the program has done everything it does in a
        // minute: its windows, fonts and caches are all made by then.
        if (m_firstMinute < 0 && m_virtualSeconds >= 60)
            m_firstMinute = heldBytes();
        return true;
    }

    bool begin()
    {
        m_failure = m_session.begin();
        if (!m_failure.isEmpty())
            std::fprintf(stdout, "FAIL %s at start-up: %s\n", m_name,
                         m_failure.toUtf8().constData());
        return m_failure.isEmpty();
    }

    void addSeconds(int seconds) { m_virtualSeconds += seconds; }
    Orologio &window() { return *m_session.app().orologio().ifLoadedAs<Orologio>(); }

    // Prints the figures and judges memory; true when the run passed.
    bool finish(const QString &figures)
    {
        if (!m_failure.isEmpty())
            return false;
        const long long last = heldBytes();
        const long long growth = last - m_firstMinute;
        // The record of the moves grows by its rows, which it is there to keep; the rest
        // of the program holds its memory.
        const auto recorded = static_cast<long long>(m_session.app().record().bytes());
        const bool memoryHeld = growth - recorded <= MiB;
        std::fprintf(stdout,
                     "%s %s: %d steps, %lld s of virtual time, %s %.2f MiB after "
                     "the first minute and %.2f MiB at the end (%+.3f MiB), largest fraction of "
                     "a second in a remaining time %.3g s, the record's rows %.2f MiB, time "
                     "%.1f s\n",
                     memoryHeld ? "ok" : "FAIL", m_name, m_session.steps(), m_virtualSeconds,
                     HeldMemory, static_cast<double>(m_firstMinute) / MiB,
                     static_cast<double>(last) / MiB, static_cast<double>(growth) / MiB,
                     m_session.checker().largestFraction(), static_cast<double>(recorded) / MiB,
                     static_cast<double>(m_elapsed.elapsed()) / 1000.0);
        std::fprintf(stdout, "  %s\n", figures.toUtf8().constData());
        std::fflush(stdout);
        return memoryHeld;
    }

private:
    const char *m_name;
    CheckedSession m_session;
    QElapsedTimer m_elapsed;
    QString m_failure;
    long long m_virtualSeconds = 0;
    long long m_firstMinute = -1;
};

} // namespace

bool runLongGame()
{
    // Rapid with two seconds a move; each player spends a second on every other move, so
    // both clocks grow and no flag falls.
    LongRun run("long-game");
    if (!run.begin())
        return false;
    for (const char *line :
         {"click Orologio.mnuSettingsOptions", "type Impostazioni.Testo(12) \"2\"", "answer No",
          "click Impostazioni.Comando(0)", "key 32"}) {
        if (!run.play(QString::fromLatin1(line)))
            return false;
    }
    int pastTheHighest = 0;
    int moves = 0;
    while (pastTheHighest < MovesPastTheHighest) {
        const bool atTheHighest = run.window().state().NumeroMossa == HighestMoveNumber;
        // "a" is a key of White's half of the keyboard, "m" one of Black's. The players take
        // turns to think for a second and to answer at once.
        const bool whiteThinks = moves % 2 == 0;
        for (const char *line :
             {whiteThinks ? "wait 1" : "key 97", whiteThinks ? "key 97" : "wait 1", "key 109"}) {
            if (!run.play(QString::fromLatin1(line)))
                return false;
        }
        run.addSeconds(1);
        ++moves;
        if (atTheHighest) {
            if (run.window().state().NumeroMossa != HighestMoveNumber) {
                std::fprintf(stdout, "FAIL long-game: the move number went from 32767 to %d\n",
                             run.window().state().NumeroMossa);
                return false;
            }
            ++pastTheHighest;
        }
    }
    const ClockState engine = run.window().state();
    const QString figures
        = QStringLiteral("%1 moves of each side, %2 of them at move 32767; move number %3 "
                         "(\"%4\"), status \"%5\", faces \"%6\" and \"%7\"")
              .arg(moves)
              .arg(pastTheHighest)
              .arg(engine.NumeroMossa)
              .arg(run.window().Etichetta(MainWindowLabel::MoveNumber)->caption(),
                   run.window().statusText(), run.window().Etichetta(0)->caption(),
                   run.window().Etichetta(1)->caption());
    return run.finish(figures);
}

bool runLongWait()
{
    // White's clock left running for ten hours, a minute at a time: 180,000 ticks.
    LongRun run("long-wait");
    if (!run.begin() || !run.play(QStringLiteral("key 32")))
        return false;
    constexpr int Minutes = 600;
    for (int minute = 0; minute < Minutes; ++minute) {
        if (!run.play(QStringLiteral("wait 60")))
            return false;
        run.addSeconds(60);
    }
    const QString figures
        = QStringLiteral("%1 ticks; faces \"%2\" and \"%3\", status \"%4\"")
              .arg(Minutes * 60 * 1000 / Orologio::TickMilliseconds)
              .arg(run.window().Etichetta(0)->caption(), run.window().Etichetta(1)->caption(),
                   run.window().statusText());
    return run.finish(figures);
}
