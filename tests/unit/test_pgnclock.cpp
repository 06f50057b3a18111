// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's times written into a game of a PGN file: the bytes written for each kind of
// file a chess program saves, the files refused with the line where reading stopped, the
// list of games, and the TimeControl tag of each time control.
//
// With VELANTO_PGN_READERS_OUT set to a folder, each file written is also saved there with
// what was written into it, for the PGN readers of tests/pgn/readers to read back.

#include "record/pgnclock.h"
#include "record/pgnreader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

// Runs PGN fixtures through the reader and the writer and compares the results byte for byte or,
// for a refused file, by line and message. The writer, the reader and the game list each return a
// variant of a result or a PgnReadError, so the tests look at which one they hold before relying
// on it. Small helpers build the time controls and the recorded times, and the data tables pass
// both to the tests as column types, which is what these metatype declarations allow. Files
// written by writes() can also be saved for outside PGN readers.
Q_DECLARE_METATYPE(GameSetup)
Q_DECLARE_METATYPE(std::vector<PgnClockedMove>)

namespace {

// Opened without the Text flag, so CR LF and Latin-1 bytes reach the reader as they are on disk. A
// missing fixture ends the whole run with qFatal(), because QVERIFY returns no value and cannot be
// used in a function that must return one.
std::string fixture(const QString &name)
{
    QFile file(QStringLiteral(VELANTO_PGN_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(file.fileName()));
    return file.readAll().toStdString();
}

GameSetup rapid(std::int64_t seconds, std::int64_t increment)
{
    GameSetup setup;
    setup.mode = TimeControl::RapidBlitz;
    setup.rapidSeconds = seconds;
    setup.rapidIncrement = increment;
    return setup;
}

GameSetup hourglass(std::int64_t seconds)
{
    GameSetup setup;
    setup.mode = TimeControl::Hourglass;
    setup.hourglassSeconds = seconds;
    return setup;
}

// A, B as a move number, then each stage's time and increment.
GameSetup longControl(std::int32_t a, std::int32_t b, std::array<std::int64_t, 3> seconds,
                      std::array<std::int64_t, 3> increments)
{
    GameSetup setup;
    setup.mode = TimeControl::LongControl;
    // Both ends are move numbers counted from the start of the game, not stage lengths: 40 and 60
    // make a second stage of 20 moves, and 40 and 40 one with no moves at all.
    setup.firstStageEnd = a;
    setup.secondStageEnd = b;
    setup.stageSeconds = seconds;
    setup.stageIncrements = increments;
    return setup;
}

// "298/4 297/5": each move's time left and time used, in seconds.
std::vector<PgnClockedMove> record(const char *moves)
{
    // One entry is one half-move, in the order played. The minus sign is kept, so "-3/303" is a
    // move that ended 3 s past the flag after using 303 s. Each entry needs its slash, since both
    // parts are read without a check.
    std::vector<PgnClockedMove> list;
    for (const QString &move : QString::fromLatin1(moves).split(u' ', Qt::SkipEmptyParts)) {
        const auto parts = move.split(u'/');
        list.push_back({parts[0].toLongLong(), parts[1].toLongLong()});
    }
    return list;
}

// Called from writes() once its own checks have passed, as a failed QCOMPARE leaves the test
// before this point. It takes the file names from the current data row, so it has to run inside a
// data-driven test.
void saveForReaders(const QString &fixtureName, const std::string &written, int game,
                    const std::vector<PgnClockedMove> &moves, const GameSetup &setup)
{
    const QString folder = qEnvironmentVariable("VELANTO_PGN_READERS_OUT");
    // An ordinary run, with the variable unset, writes nothing to disk.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QString slug = QString::fromLatin1(QTest::currentDataTag());
    // Each run of other characters becomes one dash: "one game, as long as the record" gives
    // one-game-as-long-as-the-record. Two data rows whose names differ only in such characters
    // would overwrite each other's files.
    slug.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    QFile out(folder + u'/' + slug + QStringLiteral(".pgn"));
    // On failure QVERIFY returns from this helper, not from the caller, but the test is still
    // marked as failed.
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(written.data(), static_cast<qint64>(written.size()));
    // Times are saved as the text pgnClockText() gives, so -3 s is described as 0:00:00. The whole
    // record is listed, even when it is longer than the game: the row with fewer moves saves 7
    // pairs for a game of 4 half-moves.
    QJsonArray clocks;
    for (const PgnClockedMove &move : moves) {
        clocks.append(QJsonArray {QString::fromStdString(pgnClockText(move.leftSeconds)),
                                  QString::fromStdString(pgnClockText(move.usedSeconds))});
    }
    // The source fixture is named next to the written file, so a reader can compare the game
    // before and after.
    const QJsonObject what {
        {"source", QStringLiteral(VELANTO_PGN_FIXTURES "/") + fixtureName},
        {"written", out.fileName()},
        {"game", game},
        {"clocks", clocks},
        {"timeControl", QString::fromStdString(timeControlTag(setup))},
    };
    QFile description(folder + u'/' + slug + QStringLiteral(".json"));
    QVERIFY(description.open(QIODevice::WriteOnly));
    description.write(QJsonDocument(what).toJson());
}

} // namespace

class TestPgnClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writes_data();
    void writes();
    void refuses_data();
    void refuses();
    void listsGames();
    void readsMoves_data();
    void readsMoves();
    void timeControl_data();
    void timeControl();
    void clockText_data();
    void clockText();
};

void TestPgnClock::writes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("game");
    QTest::addColumn<std::vector<PgnClockedMove>>("moves");
    QTest::addColumn<GameSetup>("setup");
    // Half-moves in the chosen game of the file, which need not match the length of the record: 16
    // against 5 in one row below, 4 against 7 in another.
    QTest::addColumn<int>("gameHalfMoves");
    QTest::addColumn<bool>("readersToo"); // the readers of tests/pgn/readers read the input

    QTest::newRow("one game, as long as the record")
        << "one-game.pgn" << 0
        << record("298/4 295/7 291/9 290/7 290/3 286/6 279/13 281/7 "
                  "270/11 275/8")
        << rapid(300, 2) << 10 << true;
    QTest::newRow("several games, the middle one")
        << "several-games.pgn" << 1
        << record("178/2 175/5 170/5 168/7 160/10 150/18 151/9 "
                  "149/1 140/11 130/19")
        << rapid(180, 0) << 10 << true;
    QTest::newRow("more moves than the record")
        << "more-moves.pgn" << 0 << record("5390/40 5380/50 5300/120 5301/109 5250/80")
        << longControl(40, 40, {5400, 1800, 0}, {30, 30, 30}) << 16 << true;
    // The time past the flag is the third entry, so it falls within the 4 half-moves of the game
    // and is really written; the last three entries have no move to go to.
    QTest::newRow("fewer moves than the record, a flag past zero")
        << "fewer-moves.pgn" << 0 << record("290/10 310/5 -3/303 312/2 0/15 20/1 2/18")
        << hourglass(300) << 4 << true;
    QTest::newRow("earlier clock times replaced")
        << "earlier-clocks.pgn" << 0 << record("298/4 297/5 294/6 290/9 281/15") << rapid(300, 2)
        << 8 << true;
    QTest::newRow("comments, variations and NAGs kept")
        << "comments-variations.pgn" << 0
        << record("3550/50 3540/60 3500/50 3480/60 3400/100 3300/180 3390/10 3290/10 3380/10 "
                  "3000/290")
        << longControl(40, 60, {3600, 1800, 900}, {0, 10, 30}) << 10 << true;
    QTest::newRow("a game without tags")
        << "no-tags.pgn" << 0 << record("60/0 60/0 59/1") << rapid(60, 0) << 6 << true;
    QTest::newRow("Latin-1 with CR LF")
        << "latin1-crlf.pgn" << 0 << record("7190/10 7180/20 7000/190 7150/30 6900/100")
        << longControl(40, 60, {7200, 3600, 1800}, {0, 10, 30}) << 6 << true;
    QTest::newRow("black moves first from a position")
        << "black-first.pgn" << 0 << record("295/5 290/10 280/15 285/5") << rapid(300, 0) << 4
        << true;
    // The one input not saved for the outside readers; it is still compared with its expected file
    // like the rest.
    QTest::newRow("escape lines and line comments")
        << "line-comments.pgn" << 0 << record("100/20 110/10 90/10") << hourglass(120) << 3
        << false;
}

// Each written file is compared with the one a reviewer read (the ".clock.pgn" beside the
// input); the bytes outside the chosen game are checked apart from that, and so is that
// writing the same times again changes nothing.
void TestPgnClock::writes()
{
    QFETCH(QString, input);
    QFETCH(int, game);
    QFETCH(std::vector<PgnClockedMove>, moves);
    QFETCH(GameSetup, setup);
    QFETCH(int, gameHalfMoves);
    QFETCH(bool, readersToo);

    const std::string bytes = fixture(input);
    const auto result = writePgnClockTimes(bytes, game, moves, setup);
    // Handled before std::get, which would throw on an error and hide the line and the reason that
    // this message prints.
    if (auto *error = std::get_if<PgnReadError>(&result))
        QFAIL(qPrintable(QStringLiteral("refused at line %1: %2")
                             .arg(error->line)
                             .arg(QString::fromStdString(error->why))));
    const PgnWriteResult &written = std::get<PgnWriteResult>(result);
    QCOMPARE(written.gameHalfMoves, gameHalfMoves);
    // The writer reports the full length of the record, not how many of its times found a move.
    // With the game's count beside it, a caller can tell that the two differ.
    QCOMPARE(written.recordHalfMoves, static_cast<int>(moves.size()));
    const QString expectedName
        = QString(input).replace(QStringLiteral(".pgn"), QStringLiteral(".clock.pgn"));
    // Compared as raw bytes, since one of the fixtures is Latin-1 and decoding it as UTF-8 would
    // lose the very bytes being checked.
    QCOMPARE(QByteArray::fromStdString(written.bytes),
             QByteArray::fromStdString(fixture(expectedName)));

    const auto before = std::get<PgnFile>(readPgn(bytes));
    const auto after = std::get<PgnFile>(readPgn(written.bytes));
    QCOMPARE(after.games.size(), before.games.size());
    // The chosen game may change length when times are added, so its end is looked up in each file
    // separately. Using one offset for both would compare text shifted by the length of the added
    // comments.
    const PgnSpan chosenBefore = before.games[static_cast<std::size_t>(game)].whole;
    const PgnSpan chosenAfter = after.games[static_cast<std::size_t>(game)].whole;
    QCOMPARE(written.bytes.substr(0, chosenAfter.begin), bytes.substr(0, chosenBefore.begin));
    QCOMPARE(written.bytes.substr(chosenAfter.end), bytes.substr(chosenBefore.end));
    // The added times must not be read as moves or swallow any, so each game has to keep its
    // count.
    for (std::size_t i = 0; i < before.games.size(); ++i)
        QCOMPARE(after.games[i].moves.size(), before.games[i].moves.size());

    // The input already holds these times, so this passes only if the writer replaces the ones it
    // finds; adding a second set would make the file grow with each save.
    const auto again = writePgnClockTimes(written.bytes, game, moves, setup);
    QVERIFY(std::holds_alternative<PgnWriteResult>(again));
    QCOMPARE(QByteArray::fromStdString(std::get<PgnWriteResult>(again).bytes),
             QByteArray::fromStdString(written.bytes));

    if (readersToo)
        saveForReaders(input, written.bytes, game, moves, setup);
}

void TestPgnClock::refuses_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("why");

    QTest::newRow("not PGN: the record's CSV")
        << "not-pgn.csv" << 1 << "«Mossa» non è una mossa né un segno del PGN";
    QTest::newRow("ends inside a comment")
        << "ends-in-comment.pgn" << 7 << "il file finisce dentro un commento aperto alla riga 6";
    QTest::newRow("ends inside a variation, in a later game")
        << "ends-in-variation.pgn" << 14
        << "il file finisce dentro una variante aperta alla riga 13";
}

void TestPgnClock::refuses()
{
    QFETCH(QString, input);
    QFETCH(int, line);
    QFETCH(QString, why);

    const std::string bytes = fixture(input);
    // The outcome must not depend on the game asked for. The unfinished variation is in a later
    // game, yet asking for game 0 is refused as well, with the same line and reason: the whole
    // file has to be readable before anything is written.
    for (int game : {0, 1}) {
        const auto result = writePgnClockTimes(bytes, game, record("100/1 99/1"), rapid(300, 0));
        QVERIFY(std::holds_alternative<PgnReadError>(result));
        QCOMPARE(std::get<PgnReadError>(result).line, line);
        QCOMPARE(QString::fromStdString(std::get<PgnReadError>(result).why), why);
    }
    // Listing stops at the same line as writing, so a bad file is already refused when the games
    // are to be shown.
    const auto listed = listPgnGames(bytes);
    QVERIFY(std::holds_alternative<PgnReadError>(listed));
    QCOMPARE(std::get<PgnReadError>(listed).line, line);
}

// The list a game is picked from: the tags unescaped and in UTF-8 whatever the file's
// encoding, a game's missing tags empty, the main line's half-moves.
void TestPgnClock::listsGames()
{
    const auto several = listPgnGames(fixture(QStringLiteral("several-games.pgn")));
    QVERIFY(std::holds_alternative<std::vector<PgnGameInfo>>(several));
    const auto &games = std::get<std::vector<PgnGameInfo>>(several);
    QCOMPARE(games.size(), std::size_t {3});
    QCOMPARE(games[1].white, std::string("Greco, Paolo"));
    QCOMPARE(games[1].black, std::string("Ferri, Elena"));
    QCOMPARE(games[1].date, std::string("2026.10.02"));
    // The counts differ from game to game, so a list in the wrong order or a count running on into
    // the next game would show.
    QCOMPARE(games[0].halfMoves, 6);
    QCOMPARE(games[1].halfMoves, 10);
    QCOMPARE(games[2].halfMoves, 2);

    const auto latin1 = listPgnGames(fixture(QStringLiteral("latin1-crlf.pgn")));
    const auto &game = std::get<std::vector<PgnGameInfo>>(latin1).at(0);
    QCOMPARE(QString::fromStdString(game.white), QStringLiteral("René, André"));
    QCOMPARE(QString::fromStdString(game.black), QStringLiteral("Müller, Jörg"));

    const auto escaped = listPgnGames(R"([White "Il \"Mago\" di C:\\"] [Black ""] 1. e4 *)");
    QCOMPARE(std::get<std::vector<PgnGameInfo>>(escaped).at(0).white,
             std::string(R"(Il "Mago" di C:\)"));

    const auto tagless = listPgnGames(fixture(QStringLiteral("no-tags.pgn")));
    const auto &bare = std::get<std::vector<PgnGameInfo>>(tagless).at(0);
    QVERIFY(bare.white.empty() && bare.black.empty() && bare.date.empty());
    QCOMPARE(bare.halfMoves, 6);

    const auto unknown = writePgnClockTimes(fixture(QStringLiteral("one-game.pgn")), 1,
                                            record("1/1"), rapid(300, 0));
    QVERIFY(std::holds_alternative<PgnReadError>(unknown));
    QCOMPARE(std::get<PgnReadError>(unknown).line, 0);
}

// What the reader takes for a move decides which files are refused as not PGN: every
// notation chess programs save must pass, a word must not.
void TestPgnClock::readsMoves_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("accepted");

    // Includes looser spellings beside the standard ones: castling with zeros, a promotion without
    // the equals sign, a pawn move with its P, both squares written out, and the null moves -- and
    // Z0.
    const char *moves[] = {"exd6",   "e8=Q",   "e8Q",   "Nbd7",  "R1e2",    "Qh4xe1", "Kxf7+",
                           "O-O+",   "O-O-O#", "0-0-0", "a1=N#", "bxa8=Q+", "Pe4",    "e2e4",
                           "Ng1-f3", "--",     "Z0",    "e4!!",  "Nf3?!"};
    for (const char *move : moves)
        QTest::newRow(move) << move << true;
    // Several are near misses: i4 and e9 name squares off the board, Nf and Ke lack a full target
    // square, and 1/2 is just part of a draw result.
    const char *words[] = {"Lista", "i4", "e9", "Nf", "Ke", "Qxx4", "e4e5e6", "1/2"};
    for (const char *word : words)
        QTest::newRow(word) << word << false;
}

void TestPgnClock::readsMoves()
{
    QFETCH(QString, move);
    QFETCH(bool, accepted);
    const auto listed = listPgnGames("[Event \"x\"]\n\n1. " + move.toStdString() + " *\n");
    QCOMPARE(std::holds_alternative<std::vector<PgnGameInfo>>(listed), accepted);
    if (accepted)
        QCOMPARE(std::get<std::vector<PgnGameInfo>>(listed).at(0).halfMoves, 1);
    else
        QCOMPARE(std::get<PgnReadError>(listed).line, 3);
}

void TestPgnClock::timeControl_data()
{
    QTest::addColumn<GameSetup>("setup");
    QTest::addColumn<QString>("tag");

    QTest::newRow("rapid with increment") << rapid(300, 2) << "300+2";
    QTest::newRow("rapid without increment") << rapid(300, 0) << "300";
    QTest::newRow("hourglass") << hourglass(180) << "*180";
    // The second stage is written with its own length, 60 - 40 = 20 moves, and an increment of 0
    // is left out, so the first stage has no "+0". The last stage has no move count because it
    // runs to the end of the game.
    QTest::newRow("long control, three stages")
        << longControl(40, 60, {7200, 3600, 1800}, {0, 10, 30}) << "40/7200:20/3600+10:1800+30";
    // With both ends at 40 the second stage has no moves to be played in, so its 1200 s are added
    // to the last stage's 600 s, giving 1800. The increment is the last stage's 30; the 10 of the
    // empty stage is dropped.
    QTest::newRow("long control, no moves in the second stage")
        << longControl(40, 40, {5400, 1200, 600}, {30, 10, 30}) << "40/5400+30:1800+30";
}

void TestPgnClock::timeControl()
{
    QFETCH(GameSetup, setup);
    QFETCH(QString, tag);
    QCOMPARE(QString::fromStdString(timeControlTag(setup)), tag);
}

void TestPgnClock::clockText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << qint64 {0} << "0:00:00";
    QTest::newRow("under a minute") << qint64 {59} << "0:00:59";
    QTest::newRow("an hour and more") << qint64 {3 * 3600 + 4 * 60 + 5} << "3:04:05";
    // Hours go on past 24 with no day part: 360000 s is 100:00:00.
    QTest::newRow("past a day") << qint64 {100 * 3600} << "100:00:00";
    // A time past the flag is written as zero, unlike the screen's record, which shows it with a
    // minus sign.
    QTest::newRow("past the flag") << qint64 {-5} << "0:00:00";
}

void TestPgnClock::clockText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(pgnClockText(seconds)), text);
}

QTEST_GUILESS_MAIN(TestPgnClock)
#include "test_pgnclock.moc"
