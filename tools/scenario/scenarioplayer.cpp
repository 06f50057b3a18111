// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarioplayer.h"

#include "messageboxresponder.h"
#include "scenarioparser.h"
#include "scenariorunner.h"

#include "app/qt/velantoapp.h"
#include "fakeclock.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/systemlocale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace {

// What the child writes on stdout, one line each: the step it starts, then its verdict.
constexpr QLatin1StringView StepMark("@step ");
// Has no trailing blank because it stands alone and runFiles compares the whole line. The other
// marks include the blank, so what follows them begins right at the mark's size.
constexpr QLatin1StringView OkMark("@ok");
constexpr QLatin1StringView FailMark("@fail ");
constexpr QLatin1StringView InvalidMark("@invalid ");
constexpr QLatin1StringView TimeMark("@time ");

constexpr int ChildTimeoutMilliseconds = 300 * 1000;

// Flushes each line because the parent places a crash or a hang by the last step it was told of; a
// line still in the buffer would be lost with the child.
void writeLine(FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Where filterMessages passes on what it lets through; null until quietenHarmlessWarnings has run.
QtMessageHandler defaultHandler = nullptr;

// QTest warns of every key release and label press that no widget takes, which is how the
// windows are built (the main window takes key presses only), and the offscreen platform of
// every raise and grab it cannot do; the rest goes through.
void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && (message == QLatin1String("Keyboard event not accepted by receiving widget")
            || message.startsWith(QLatin1String("Mouse event \""))
            || message.startsWith(QLatin1String("This plugin does not support"))))
        return;
    if (defaultHandler)
        defaultHandler(type, context, message);
}

QString location(const QString &file, int line)
{
    return line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file;
}

} // namespace

// To be called once: a second call would get filterMessages itself back as the previous handler,
// and it would then call itself without end.
void ScenarioPlayer::quietenHarmlessWarnings()
{
    defaultHandler = qInstallMessageHandler(filterMessages);
}

// The child's side of runFiles: plays one file in this process and reports in marked lines on
// stdout, with the outcome also in the exit code.
int ScenarioPlayer::runOne(int &argc, char **argv, const QString &file)
{
    // Must come before QApplication, which loads the platform plugin as it is constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quietenHarmlessWarnings();
    setUpApplication();

    ScenarioParser::Error error;
    const std::optional<Scenario> scenario = ScenarioParser::parseFile(file, &error);
    if (!scenario) {
        writeLine(stdout,
                  InvalidMark + QString::number(error.line) + QLatin1Char(' ') + error.message);
        return InvalidFile;
    }

    // Declared outside the block so that both outlive app and runner, which are built on them.
    MessageBoxResponder responder;
    FakeClock clock;
    std::optional<ScenarioRunner::Failure> failure;
    {
        VelantoApp app(clock, VelantoApp::TickSource::Manual, systemLocaleConventions());
        app.start();
        ScenarioRunner runner(app.program(), clock, responder);
        QElapsedTimer elapsed;
        elapsed.start();
        failure = runner.run(*scenario,
                             [](int line) { writeLine(stdout, StepMark + QString::number(line)); });
        // Sent in microseconds, and for a failed run too. runFiles divides by 1000 once more:
        // 1500000 ns goes out as 1500 and is shown as 1.5 ms.
        writeLine(stdout,
                  TimeMark
                      + QStringLiteral("%1 %2 %3")
                            .arg(elapsed.nsecsElapsed() / 1000)
                            .arg(runner.waitNanoseconds() / 1000)
                            .arg(runner.ticks()));
        if (failure)
            writeLine(stdout,
                      FailMark + QString::number(failure->line) + QLatin1Char(' ')
                          + failure->message);
        else
            writeLine(stdout, OkMark);
        // Windows unloaded by the last step go now, the others with the program.
        QCoreApplication::processEvents();
        // No exec() loop runs here, so objects given to deleteLater go only when these events are
        // sent by hand. The verdict is already written, so a crash from here on is reported as one
        // while ending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Once more for deletions put off while app was destroyed, as long as the QApplication still
    // exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return failure ? SomeFailed : AllPassed;
}

// Plays each valid file in a child process of its own, so that a crash or a hang costs that file
// alone and the next one starts fresh. A QCoreApplication must exist, as applicationFilePath needs
// it.
int ScenarioPlayer::runFiles(const QStringList &files, bool timing)
{
    int passed = 0;
    int failed = 0;
    bool invalid = false;
    for (const QString &file : files) {
        // The whole file is checked before anything of it runs.
        ScenarioParser::Error error;
        const std::optional<Scenario> scenario = ScenarioParser::parseFile(file, &error);
        if (!scenario) {
            writeLine(stdout,
                      QStringLiteral("FAIL %1: %2")
                          .arg(location(file, error.line),
                               error.line > 0
                                   ? QStringLiteral("not a valid step: %1").arg(error.message)
                                   : error.message));
            invalid = true;
            ++failed;
            continue;
        }

        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QLatin1String(RunOneOption), file});
        // Only stdout is captured, as it carries the marks; the child's stderr goes straight
        // through to this program's own.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        const bool finished = child.waitForFinished(ChildTimeoutMilliseconds);
        if (!finished) {
            // kill only asks for the end; the second wait lets it happen, and the steps the child
            // wrote before can still be read below.
            child.kill();
            child.waitForFinished();
        }

        // Begins at the first step so that a crash during start-up has a line to point to. With no
        // steps it is 0, and location gives the file alone.
        int lastStep = scenario->steps.empty() ? 0 : scenario->steps.front().line;
        bool started = false;
        QString verdict;
        QString timeLine;
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (line.startsWith(StepMark)) {
                lastStep = line.mid(StepMark.size()).toInt();
                started = true;
            } else if (line.startsWith(TimeMark)) {
                timeLine = line.mid(TimeMark.size());
            } else if (line == OkMark || line.startsWith(FailMark)
                       || line.startsWith(InvalidMark)) {
                verdict = line;
            } else {
                // Whatever else the program printed belongs with its other output.
                writeLine(stderr, line);
            }
        }

        QString failure;
        // The order of these tests matters. A child killed above can also count as crashed, so the
        // timeout comes first. A crash comes before the verdict, since a child may write @ok and
        // crash while ending. The exit code comes last, because a failed step gives a nonzero one
        // too.
        if (!finished) {
            failure = QStringLiteral("%1: expected the scenario to end, found it still running "
                                     "after %2 s at this step; stopped")
                          .arg(location(file, lastStep))
                          .arg(ChildTimeoutMilliseconds / 1000);
        } else if (child.exitStatus() == QProcess::CrashExit) {
            failure
                = QStringLiteral("%1: expected the program to go on, found it crashed "
                                 "(signal %2) %3")
                      .arg(location(file, lastStep))
                      .arg(child.exitCode())
                      .arg(verdict.isEmpty() ? (started ? QStringLiteral("during this step")
                                                        : QStringLiteral("during start-up"))
                                             : QStringLiteral("while ending, after the last step"));
        } else if (verdict.startsWith(FailMark)) {
            // In a rest that begins with "12 expected" the blank is at index 2: the two characters
            // before it are the line number, and the message starts at index 3.
            const QString rest = verdict.mid(FailMark.size());
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            failure = QStringLiteral("%1: %2").arg(location(file, rest.left(blank).toInt()),
                                                   rest.mid(blank + 1));
        } else if (verdict.startsWith(InvalidMark)) {
            const QString rest = verdict.mid(InvalidMark.size());
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            failure = QStringLiteral("%1: not a valid step: %2")
                          .arg(location(file, rest.left(blank).toInt()), rest.mid(blank + 1));
            invalid = true;
        } else if (verdict.isEmpty()) {
            // Neither a crash nor a verdict: the process ended by itself before the scenario was
            // through.
            failure = QStringLiteral("%1: expected the program to go on, found it ended with "
                                     "exit code %2 during this step (see its output above)")
                          .arg(location(file, lastStep))
                          .arg(child.exitCode());
        } else if (child.exitCode() != 0) {
            failure = QStringLiteral("%1: expected the program to end cleanly, found exit code "
                                     "%2 after the last step (see its output above, e.g. a "
                                     "sanitizer's report)")
                          .arg(file)
                          .arg(child.exitCode());
        }

        if (failure.isEmpty()) {
            writeLine(stdout, QStringLiteral("ok %1").arg(file));
            ++passed;
        } else {
            writeLine(stdout, QStringLiteral("FAIL %1").arg(failure));
            ++failed;
        }
        // A child that ended before its @time line has no figures to show. They go to stderr,
        // which leaves stdout to the results.
        if (timing && !timeLine.isEmpty()) {
            const QStringList numbers = timeLine.split(QLatin1Char(' '));
            if (numbers.size() == 3)
                writeLine(stderr,
                          QStringLiteral("time %1: steps %2 ms, waits %3 ms, %4 ticks")
                              .arg(file)
                              .arg(numbers[0].toDouble() / 1000.0, 0, 'f', 1)
                              .arg(numbers[1].toDouble() / 1000.0, 0, 'f', 1)
                              .arg(numbers[2]));
        }
    }
    writeLine(stdout, QStringLiteral("%1 passed, %2 failed").arg(passed).arg(failed));
    // An invalid file outweighs failed steps in the exit code, though it is counted among the
    // failed.
    if (invalid)
        return InvalidFile;
    return failed > 0 ? SomeFailed : AllPassed;
}
