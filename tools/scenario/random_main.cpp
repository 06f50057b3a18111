// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkedsession.h"
#include "longruns.h"
#include "randomsession.h"
#include "scenarioplayer.h"

#include "app/qt/velantoapp.h"
#include "platform/qt/applicationsetup.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unistd.h>

// velanto-random: random user sessions through the real windows on virtual time, every
// invariant checked after each step, and the long runs of a whole game and ten hours left
// running.
//
//   velanto-random [--sessions N | --total-steps T] [--steps M] [--seed S] [--trace]
//   velanto-random --long-game | --long-wait
//
// Session k plays from seed S + k, up to M steps; with --total-steps, sessions follow one
// another until T steps have been played in all. A failure names the seed and the step; the
// same seed with --sessions 1 --trace plays that session again, printing each step as a
// scenario line before it runs.

namespace {

// What runs now, kept ready to write from a signal handler: a crash names its step too.
char g_current[512] = "velanto-random: starting\n";

void writeCurrent(int signal)
{
    const ssize_t ignored = ::write(STDERR_FILENO, g_current, std::strlen(g_current));
    static_cast<void>(ignored);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void noteCurrent(std::uint64_t seed, int step, const QString &line)
{
    std::snprintf(g_current, sizeof g_current,
                  "velanto-random: ended abnormally at seed %llu, step %d: %s\n",
                  static_cast<unsigned long long>(seed), step, line.toUtf8().constData());
}

struct Options
{
    int sessions = 80;
    qint64 totalSteps = 0;
    int steps = 300;
    std::uint64_t seed = 1;
    bool trace = false;
    bool longGame = false;
    bool longWait = false;
};

bool parse(const QStringList &arguments, Options *options)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        if (argument == QLatin1String("--sessions") && hasValue)
            options->sessions = arguments[++i].toInt(&ok);
        else if (argument == QLatin1String("--total-steps") && hasValue)
            options->totalSteps = arguments[++i].toLongLong(&ok);
        else if (argument == QLatin1String("--steps") && hasValue)
            options->steps = arguments[++i].toInt(&ok);
        else if (argument == QLatin1String("--seed") && hasValue)
            options->seed = arguments[++i].toULongLong(&ok);
        else if (argument == QLatin1String("--trace"))
            options->trace = true;
        else if (argument == QLatin1String("--long-game"))
            options->longGame = true;
        else if (argument == QLatin1String("--long-wait"))
            options->longWait = true;
        else
            return false;
        if (!ok)
            return false;
    }
    return options->sessions > 0 && options->steps > 0 && options->totalSteps >= 0;
}

// One session of random steps from a fresh program; true when every step passed.
bool playSession(std::uint64_t seed, const Options &options, qint64 *steps, double *largestFraction)
{
    CheckedSession session;
    RandomSession user(session.app(), seed);
    std::deque<QString> recent;
    auto fail = [&](int step, const QString &line, const QString &message) {
        std::fprintf(stdout, "FAIL seed %llu, step %d: %s\n  %s\n",
                     static_cast<unsigned long long>(seed), step, line.toUtf8().constData(),
                     message.toUtf8().constData());
        std::fputs("  the steps before it:\n", stdout);
        for (const QString &before : recent)
            std::fprintf(stdout, "    %s\n", before.toUtf8().constData());
        std::fprintf(stdout,
                     "  replay: velanto-random --seed %llu --sessions 1 --steps %d --trace\n",
                     static_cast<unsigned long long>(seed), options.steps);
        std::fflush(stdout);
        return false;
    };
    if (const QString failure = session.begin(); !failure.isEmpty())
        return fail(0, QStringLiteral("(start-up)"), failure);
    for (int step = 1; (step <= options.steps || user.midAction()) && session.isRunning(); ++step) {
        const QString line = user.next();
        noteCurrent(seed, step, line);
        if (options.trace) {
            std::fprintf(stdout, "%d: %s\n", step, line.toUtf8().constData());
            std::fflush(stdout);
        }
        const QString failure = session.play(line);
        ++*steps;
        *largestFraction = std::max(*largestFraction, session.checker().largestFraction());
        if (!failure.isEmpty())
            return fail(step, line, failure);
        recent.push_back(line);
        if (recent.size() > 12)
            recent.pop_front();
    }
    // The session ends as a user ends it: by the main window's close box.
    if (session.isRunning()) {
        const QString line = QStringLiteral("close Orologio");
        const int step = session.steps() + 1;
        noteCurrent(seed, step, line);
        if (const QString failure = session.play(line); !failure.isEmpty())
            return fail(step, line, failure);
    }
    return true;
}

int runSessions(const Options &options)
{
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 steps = 0;
    double largestFraction = 0;
    int failed = 0;
    int sessions = 0;
    while (options.totalSteps > 0 ? steps < options.totalSteps : sessions < options.sessions) {
        const int k = sessions++;
        if (!playSession(options.seed + static_cast<std::uint64_t>(k), options, &steps,
                         &largestFraction))
            ++failed;
    }
    std::fprintf(
        stdout,
        "sessions %d (seeds %llu to %llu), steps %lld, failed %d, time %.1f s; largest "
        "fraction of a second in a remaining time %.3g s\n",
        sessions, static_cast<unsigned long long>(options.seed),
        static_cast<unsigned long long>(options.seed + static_cast<std::uint64_t>(sessions) - 1),
        static_cast<long long>(steps), failed, static_cast<double>(elapsed.elapsed()) / 1000.0,
        largestFraction);
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, writeCurrent);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ScenarioPlayer::quietenHarmlessWarnings();
    setUpApplication();

    Options options;
    if (!parse(QCoreApplication::arguments(), &options)) {
        std::fputs("usage: velanto-random [--sessions N | --total-steps T] [--steps M] [--seed S] "
                   "[--trace]\n"
                   "       velanto-random --long-game | --long-wait\n",
                   stderr);
        return 2;
    }
    if (options.longGame)
        return runLongGame() ? 0 : 1;
    if (options.longWait)
        return runLongWait() ? 0 : 1;
    return runSessions(options);
}
