// SPDX-License-Identifier: GPL-3.0-or-later
#include "randomsession.h"

#include "correctionchecks.h"
#include "keystroke.h"

#include "app/qt/orologio.h"
#include "app/qt/velantoapp.h"
#include "keyboard/codicitasti.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Turns a seeded random source into scenario lines, one for each call of next(), acting as a user
// of whatever windows are on screen at that moment. A call first hands out a step left over from
// the call before; otherwise it looks at which windows are visible, rolls, and passes the choice
// to one of the step methods, which builds the text. Those methods only read the program's state,
// so the caller must play each line before it asks for another. They share the random source and
// the queue of steps that must follow the one returned.
constexpr int Windows1252Codes = 256;

QString quoted(const QString &text)
{
    // Backslashes are doubled before quotes are escaped. In the other order the backslash put
    // before a quote would be doubled too, and the quote would end the text early.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString indexed(const char *window, const char *control, int index)
{
    return QStringLiteral("%1.%2(%3)")
        .arg(QLatin1String(window), QLatin1String(control))
        .arg(index);
}

bool isTableCode(int code)
{
    // These are the start-up codes, not the keys as a user may have changed them since in the
    // session.
    const CodiciTasti::Table &table = CodiciTasti::startUpCodes();
    return std::find(table.begin(), table.end(), code) != table.end();
}

// Numbers a user means, some of them written oddly, and texts that are no number in range.
const std::array<const char *, 12> ValidTexts {
    "0", "1", "3", "5", "10", "-2", " 7 ", "007", "20,5", "2,5", "32767", "-32768",
};
// The decimal mark is a comma, so "2.5" stands here and "2,5" among the valid texts. "99999" and
// "-40000" lie outside the -32768 to 32767 that close that list.
const std::array<const char *, 12> InvalidTexts {
    "", " ", "cinque", "abc", "99999", "-40000", "1e3", "2.5", "--1", "1,2,3", "à", "3 5",
};

// Combinations a user might try: the four menu shortcuts and some that are none.
const std::array<const char *, 8> Combinations {
    "Ctrl+N", "Ctrl+P", "Ctrl+O", "Ctrl+T", "Ctrl+A", "Ctrl+Q", "Shift+Tab", "F5",
};

} // namespace

// Every choice draws from this one generator, so a seed gives the same session again only while
// the program answers the same way and the order of draws stays as it is. An added or removed draw
// changes all the steps after it.
RandomSession::RandomSession(ClockProgram &app, std::uint64_t seed) : m_app(app), m_random(seed) { }

int RandomSession::below(int bound)
{
    // The distribution includes both its ends, hence bound - 1: below(3) gives 0, 1 or 2. The
    // bound must be at least 1.
    return static_cast<int>(std::uniform_int_distribution<int>(0, bound - 1)(m_random));
}

bool RandomSession::chance(double probability)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < probability;
}

bool RandomSession::modalShown() const
{
    return m_app.correzione().isVisible();
}

QString RandomSession::next()
{
    // A queued step belongs right after the one returned before it, such as the click that raises
    // a box after its answer. Nothing random may come between them.
    if (!m_queued.empty()) {
        QString step = m_queued.front();
        m_queued.pop_front();
        return step;
    }
    // Built afresh on each call, since any step can open or close a window. Several may be shown
    // at once, and each then has an equal chance below.
    std::vector<QString (RandomSession::*)()> dialogs;
    if (m_app.impostazioni().isVisible())
        dialogs.push_back(&RandomSession::optionsStep);
    if (m_app.scorciatoie().isVisible())
        dialogs.push_back(&RandomSession::shortcutsStep);
    if (m_app.informazioni().isVisible())
        dialogs.push_back(&RandomSession::aboutStep);
    // The correction window is modal: most steps go to it, the rest must reach nothing.
    if (modalShown() && chance(0.7))
        return randomCorrectionStep(viewCorrection(m_app).texts, m_random, &m_queued);

    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    // A dialog that is shown takes nearly half the steps, so its edits meet the running
    // clock often.
    if (roll < 0.18)
        return waitStep();
    if (roll < 0.42)
        return keyStep();
    // With no dialog shown the main window also takes the dialogs' 42 percent. The test keeps
    // below() from being called with 0 on the last line.
    if (roll < 0.58 || dialogs.empty())
        return mainWindowStep();
    return (this->*dialogs[static_cast<std::size_t>(below(static_cast<int>(dialogs.size())))])();
}

QString RandomSession::waitStep()
{
    // Mostly the length of a move, log-uniform from a tenth of a second to ten minutes; some
    // waits end on or just past a tick or a second.
    static constexpr std::array<int, 6> Short {100, 200, 800, 1000, 1100, 1200};
    std::int64_t milliseconds = 0;
    if (chance(0.3)) {
        milliseconds = Short[static_cast<std::size_t>(below(static_cast<int>(Short.size())))];
    } else {
        // The exponent is drawn evenly, so a wait of 0.1 to 1 s is as likely as one of 1 to 10 s.
        // An even draw of the milliseconds would give almost nothing but waits of minutes.
        const double exponent
            = std::uniform_real_distribution<double>(std::log(100.0), std::log(600000.0))(m_random);
        milliseconds = std::llround(std::exp(exponent));
    }
    // The remainder is padded to three digits: 61005 ms gives "wait 61.005", where an unpadded 5
    // would read as half a second.
    return QStringLiteral("wait %1.%2")
        .arg(milliseconds / 1000)
        .arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
}

QString RandomSession::keyStep()
{
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    if (roll < 0.55) {
        const CodiciTasti::Table &table = CodiciTasti::startUpCodes();
        return QStringLiteral("key %1").arg(
            table[static_cast<std::size_t>(below(CodiciTasti::Count))]);
    }
    if (roll < 0.7)
        return QStringLiteral("key 32");
    if (roll < 0.9) {
        // Draws again until a code is one that a key can type and is neither the space nor in the
        // start-up table, as both have their share above.
        for (;;) {
            const int code = below(Windows1252Codes);
            if (code != 32 && !isTableCode(code) && pressableCharacter(code))
                return QStringLiteral("key %1").arg(code);
        }
    }
    return QStringLiteral("keys \"%1\"")
        .arg(QLatin1String(
            Combinations[static_cast<std::size_t>(below(static_cast<int>(Combinations.size())))]));
}

QString RandomSession::mainWindowStep()
{
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    if (roll < 0.35)
        return QStringLiteral("click ") + indexed("Orologio", "Etichetta", below(2));
    // The ten include the two faces already favoured above, so these get 38 percent of the main
    // window's steps in all.
    if (roll < 0.5)
        return QStringLiteral("click ") + indexed("Orologio", "Etichetta", below(10));
    if (roll < 0.58)
        return QStringLiteral("click Orologio.Pulsante");
    if (roll < 0.62) {
        // The correction's item is chosen only while the clock is stopped: greyed, a user
        // cannot click it.
        const Orologio *window = m_app.orologio().ifLoadedAs<Orologio>();
        // The window pointer is null when the window is not loaded. Then, as when the item is
        // greyed, the shortcut is tried instead.
        if (window && window->mnuClockCorrect()->isEnabled())
            return QStringLiteral("click Orologio.mnuClockCorrect");
        return QStringLiteral("keys \"Ctrl+T\"");
    }
    // Leaving the program gets only 0.3 percent of these steps, because a session stops once the
    // program no longer runs.
    if (roll < 0.997) {
        static constexpr std::array<const char *, 8> Items {
            "mnuClockNew",  "mnuClockPause", "mnuSettingsOptions", "mnuHelpShortcuts",
            "mnuHelpAbout", "mnuClock",      "mnuSettings",        "mnuHelp",
        };
        return QStringLiteral("click Orologio.%1")
            .arg(QLatin1String(
                Items[static_cast<std::size_t>(below(static_cast<int>(Items.size())))]));
    }
    return chance(0.5) ? QStringLiteral("click Orologio.mnuClockExit")
                       : QStringLiteral("close Orologio");
}

QString RandomSession::fieldText()
{
    if (chance(0.6))
        return chance(0.5)
            ? QString::number(below(100))
            : QLatin1String(
                ValidTexts[static_cast<std::size_t>(below(static_cast<int>(ValidTexts.size())))]);
    // Read as UTF-8 because one of these texts is not ASCII.
    return QString::fromUtf8(
        InvalidTexts[static_cast<std::size_t>(below(static_cast<int>(InvalidTexts.size())))]);
}

QString RandomSession::optionsStep()
{
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    if (roll < 0.15)
        return QStringLiteral("click ") + indexed("Impostazioni", "Opzione", below(3));
    if (roll < 0.2)
        return QStringLiteral("click Impostazioni.Controllo");
    if (roll < 0.5) {
        // Half the edits go to the fields of the time control that is selected, so they
        // meet the moves that read them.
        static constexpr std::array<std::array<int, 4>, 3> ModeFields {
            {{0, 1, 2, 3}, {11, 12, 12, 11}, {13, 13, 13, 13}}};
        // Any of the fields 0 to 13, kept unless the loop below replaces it. The rows of
        // ModeFields repeat their entries to fill four places, so one draw serves every mode: 11
        // and 12 come up equally often, and 13 each time.
        int field = below(14);
        for (int mode = 0; mode < 3; ++mode) {
            // The result of ifLoaded() is used unchecked, which relies on next() offering this
            // step only while the options window is visible.
            if (m_app.impostazioni().ifLoaded()->isOptionSelected(mode) && chance(0.5))
                field = ModeFields[static_cast<std::size_t>(mode)]
                                  [static_cast<std::size_t>(below(4))];
        }
        return QStringLiteral("type %1 %2")
            .arg(indexed("Impostazioni", "Testo", field), quoted(fieldText()));
    }
    if (roll < 0.53)
        return QStringLiteral("click ") + indexed("Impostazioni", "Testo", below(15));
    if (roll < 0.58)
        return QStringLiteral("click ") + indexed("Impostazioni", "Etichetta", below(21));
    if (roll < 0.74) {
        // Behind the modal window the click reaches nothing: no box, so no answer.
        if (modalShown())
            return QStringLiteral("click Impostazioni.Comando(0)");
        // OK refuses a field that is no number with a message, else asks about a reset.
        const bool refused = m_app.settings().firstInvalidField().has_value();
        // The answer goes out first and the click waits in the queue: the box runs its own event
        // loop inside the click, so its answer must already be there when it shows.
        m_queued.push_back(QStringLiteral("click Impostazioni.Comando(0)"));
        return refused ? QStringLiteral("answer OK")
                       : (chance(0.5) ? QStringLiteral("answer Yes") : QStringLiteral("answer No"));
    }
    if (roll < 0.87)
        return QStringLiteral("click Impostazioni.Comando(1)");
    return QStringLiteral("close Impostazioni");
}

QString RandomSession::shortcutsStep()
{
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    if (roll < 0.2)
        return QStringLiteral("click ") + indexed("Scorciatoie", "Colore", below(2));
    // Half of the steps here go to the 62 keys, and only a tenth close the window, so several
    // changes can be made in one visit.
    if (roll < 0.7)
        return QStringLiteral("click ") + indexed("Scorciatoie", "Tasto", below(62));
    if (roll < 0.75)
        return QStringLiteral("click ") + indexed("Scorciatoie", "Etichetta", below(2));
    if (roll < 0.9)
        return QStringLiteral("click ") + indexed("Scorciatoie", "Pulsante", below(2));
    return QStringLiteral("close Scorciatoie");
}

QString RandomSession::aboutStep()
{
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    if (roll < 0.3)
        return QStringLiteral("click ") + indexed("Informazioni", "Etichetta", below(3));
    if (roll < 0.65)
        return QStringLiteral("click Informazioni.Command1");
    return QStringLiteral("close Informazioni");
}
