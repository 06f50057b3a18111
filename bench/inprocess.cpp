// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's own work timed from inside, through the real windows: a key press until both
// faces are repainted, one tick with whatever repaint it causes, and the same late in a
// long game. A fake clock lets hours of play pass in seconds. Prints one JSON object for
// bench/run.py; it asserts nothing about time.
//
//     velanto-bench [--events N] [--moves M] [--hours H] [--listening 0|1] [--full-screen 0|1]
//                   [--record-open 0|1]
//
// With the record's window open, a key press is timed until that window too has repainted
// its new row and its chart.

#include "app/qt/orologio.h"
#include "app/qt/velantoapp.h"
#include "fakeclock.h"
#include "platform/qt/announcer.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/labelcontrol.h"
#include "record/qt/registro.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Summary
{
    double median = 0;
    double p99 = 0;
};

// Microsecond samples; the figures are order statistics, so outliers show only in p99.
Summary summarise(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1,
                                static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
    };
    return {at(0.5), at(0.99)};
}

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Counts the paint events of the two faces.
class FacePaints : public QObject
{
public:
    explicit FacePaints(Orologio &window)
    {
        for (int face = 0; face < 2; ++face)
            window.Etichetta(face)->installEventFilter(this);
    }
    int count(int face) const { return m_counts[static_cast<std::size_t>(face)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_counts[static_cast<LabelControl *>(watched)->index() == 0 ? 0 : 1];
        return false;
    }

private:
    std::array<int, 2> m_counts {};
};

class Bench
{
public:
    explicit Bench(Announcer::Announcing announcing)
        : m_app(m_clock, VelantoApp::TickSource::Manual, LocaleConventions::italian(),
                DialogLoading::Deferred, announcing)
    {
        m_app.start();
        m_window = &m_app.program().orologio().getAs<Orologio>();
        m_paints = std::make_unique<FacePaints>(*m_window);
        while (!m_window->windowHandle() || !m_window->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
    }

    // One key press of the player to move (a: White, m: Black), a second after the last,
    // until both faces have repainted and the window has been flushed to the screen. With
    // an increment of one second the faces keep showing 0.05.00, so the work of a move
    // at move 30,000 compares with the same work at the start, digit for digit.
    double timedMove()
    {
        const bool white = m_window->state().TurnoBianco;
        m_clock.advanceSeconds(1);
        const int before0 = m_paints->count(0);
        const int before1 = m_paints->count(1);
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, white ? Qt::Key_A : Qt::Key_M, Qt::NoModifier,
                        white ? QStringLiteral("a") : QStringLiteral("m"));
        QCoreApplication::sendEvent(m_window, &press);
        settle();
        const double us = microsecondsSince(start);
        if (m_paints->count(0) == before0 || m_paints->count(1) == before1)
            ++m_missedRepaints;
        return us;
    }

    struct TickTimes
    {
        double handler; // the Timer event alone: the clock's work and its writes
        double withRepaint; // until the repaint it asks for (one tick in five) is on screen
        bool repainted;
    };

    // One tick 200 ms after the last.
    TickTimes timedTick()
    {
        m_clock.advanceMilliseconds(Orologio::TickMilliseconds);
        const int before = m_paints->count(0) + m_paints->count(1);
        const auto start = Clock::now();
        m_window->timerTick();
        const double handler = microsecondsSince(start);
        settle();
        const double total = microsecondsSince(start);
        return {handler, total, m_paints->count(0) + m_paints->count(1) != before};
    }

    void setIncrementSeconds(int seconds)
    {
        m_app.program().impostazioni().get().setFieldText(12, std::to_string(seconds));
    }

    // A rapid game of `minutes` a side, running.
    void newRunningGame(int minutes)
    {
        m_app.program().impostazioni().get().setFieldText(11, std::to_string(minutes));
        m_window->NuovaPartita();
        m_window->CambiaPausa();
        settle();
    }

    // Full screen, as F11 gives it, once the window fills its screen.
    void enterFullScreen()
    {
        m_window->setFullScreen(true);
        const QSize screen = m_window->screen()->geometry().size();
        while (m_window->size() != screen)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
    }

    // The record's window, as Ctrl+R opens it, shown beside the main window.
    void openRecord()
    {
        m_app.program().registro().show();
        auto *record = m_app.program().registro().ifLoadedAs<QWidget>();
        while (!record->windowHandle() || !record->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
    }

    Orologio &window() { return *m_window; }
    int missedRepaints() const { return m_missedRepaints; }

private:
    // Delivers what the last event posted: the window's update request, its paint and the
    // flush of the backing store.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    FakeClock m_clock;
    VelantoApp m_app;
    Orologio *m_window = nullptr;
    std::unique_ptr<FacePaints> m_paints;
    int m_missedRepaints = 0;
};

double ratioOf(double later, double early)
{
    return early > 0 ? later / early : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication();

    int events = 10000;
    int moves = 30000;
    double hours = 10;
    Announcer::Announcing announcing = Announcer::Announcing::WhenListening;
    bool fullScreen = false;
    bool recordOpen = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--events")
            events = std::max(100, std::atoi(argv[i + 1]));
        else if (option == "--moves")
            // The move number stops at 32,767; the game goes on without it.
            moves = std::clamp(std::atoi(argv[i + 1]), 1, 32000);
        else if (option == "--hours")
            hours = std::max(0.0, std::atof(argv[i + 1]));
        else if (option == "--listening")
            // As while a screen reader listens: every message is announced.
            announcing = std::atoi(argv[i + 1]) != 0 ? Announcer::Announcing::Always
                                                     : Announcer::Announcing::WhenListening;
        else if (option == "--full-screen")
            fullScreen = std::atoi(argv[i + 1]) != 0;
        else if (option == "--record-open")
            recordOpen = std::atoi(argv[i + 1]) != 0;
    }
    const int warmUp = 100;
    const int window = std::min(1000, events);

    Bench bench(announcing);
    if (fullScreen)
        bench.enterFullScreen();
    if (recordOpen)
        bench.openRecord();
    bench.setIncrementSeconds(1);
    bench.window().CambiaPausa();
    const long rssStart = residentKiB();

    // Key to faces: the first `events` presses, then on to move `moves`, where the last
    // `window` presses are timed again against the first `window`.
    for (int i = 0; i < warmUp; ++i)
        bench.timedMove();
    std::vector<double> keys;
    for (int i = 0; i < events; ++i)
        keys.push_back(bench.timedMove());

    while (bench.window().state().NumeroMossa < moves - window / 2)
        bench.timedMove();
    std::vector<double> lateKeys;
    for (int i = 0; i < window; ++i)
        lateKeys.push_back(bench.timedMove());
    const int moveReached = bench.window().state().NumeroMossa;
    const long rssAfterMoves = residentKiB();

    // Ticks of a new game: the first `events`, then on to `hours` of virtual time. The
    // ticks that repaint a face in the first and the last `tickWindow` are compared: with
    // five hours a side the face shows 5.00.00 to 4.43.20 at the start and, run out by
    // five hours, 5.00.00 to 5.16.40 at the end, much the same digits to draw.
    const int tickWindow = std::min(5000, events);
    bench.newRunningGame(300);
    for (int i = 0; i < warmUp; ++i)
        bench.timedTick();
    std::vector<double> handlers;
    std::vector<double> ticks;
    std::vector<double> earlyRepaints;
    for (int i = 0; i < events; ++i) {
        const auto times = bench.timedTick();
        handlers.push_back(times.handler);
        ticks.push_back(times.withRepaint);
        if (i < tickWindow && times.repainted)
            earlyRepaints.push_back(times.withRepaint);
    }
    const long totalTicks = std::max<long>(events + tickWindow, std::lround(hours * 3600 * 5));
    for (long i = events + tickWindow; i < totalTicks; ++i)
        bench.timedTick();
    std::vector<double> lateRepaints;
    for (int i = 0; i < tickWindow; ++i) {
        const auto times = bench.timedTick();
        if (times.repainted)
            lateRepaints.push_back(times.withRepaint);
    }
    const double hoursReached = static_cast<double>(warmUp + totalTicks) / 5.0 / 3600;
    const long rssEnd = residentKiB();

    const Summary key = summarise(keys);
    const Summary handler = summarise(handlers);
    const Summary tick = summarise(ticks);
    const std::vector<double> earlyKeys(keys.begin(), keys.begin() + window);
    std::printf("{\"events\": %d, \"key_median_us\": %.2f, \"key_p99_us\": %.2f, "
                "\"handler_median_us\": %.2f, \"handler_p99_us\": %.2f, "
                "\"tick_median_us\": %.2f, \"tick_p99_us\": %.2f, "
                "\"move_reached\": %d, \"move_growth\": %.3f, "
                "\"hours_reached\": %.2f, \"tick_growth\": %.3f, "
                "\"rss_start_kib\": %ld, \"rss_after_moves_kib\": %ld, \"rss_end_kib\": %ld, "
                "\"missed_repaints\": %d}\n",
                events, key.median, key.p99, handler.median, handler.p99, tick.median, tick.p99,
                moveReached, ratioOf(summarise(lateKeys).median, summarise(earlyKeys).median),
                hoursReached,
                ratioOf(summarise(lateRepaints).median, summarise(earlyRepaints).median), rssStart,
                rssAfterMoves, rssEnd, bench.missedRepaints());
    return 0;
}
