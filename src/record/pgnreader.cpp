// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/pgnreader.h"

#include <cstdio>
#include <optional>

namespace {

// Plain comparisons, unlike the <cctype> functions, depend on no locale and take bytes from 0x80
// up, which are negative where char is signed.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The characters a symbol token (a move, a move number, a result) continues with.
bool isSymbolChar(char c)
{
    // The full stop, "!" and "?" are left out, so "1.e4!" splits into "1", ".", "e4" and "!".
    return isLetter(c) || isDigit(c) || c == '_' || c == '+' || c == '#' || c == '=' || c == ':'
        || c == '-' || c == '/';
}

bool isFile(char c)
{
    return c >= 'a' && c <= 'h';
}

bool isRank(char c)
{
    return c >= '1' && c <= '8';
}

// A move in standard algebraic notation, as chess programs write it, also in the long form
// ("e2e4", "Ng1-f3") that import formats accept, castling with letters or zeros, and the
// null moves of the databases ("--", "Z0").
bool isMove(std::string_view token)
{
    // Check and mate signs go first, so that castling with check ("O-O+") still matches the fixed
    // texts below.
    while (!token.empty() && (token.back() == '+' || token.back() == '#'))
        token.remove_suffix(1);
    if (token == "O-O" || token == "O-O-O" || token == "0-0" || token == "0-0-0" || token == "Z0"
        || token == "--")
        return true;
    // Only the shape is tested, not whether the move is legal. "Ng1-f3" takes N, then "g1" because
    // "-" follows, then "-", then "f3"; "Nbd7" takes N, then "b" alone because no rank follows it,
    // then "d7".
    std::size_t pos = 0;
    // Past the end this gives a zero character, which is in none of the sets tested, so short
    // tokens need no length checks.
    auto at = [&](std::size_t i) { return i < token.size() ? token[i] : '\0'; };
    const std::string_view pieces = "KQRBNP";
    if (pieces.find(at(pos)) != std::string_view::npos)
        ++pos;
    // The destination is the last file and rank; what stands before it says where from.
    if (isFile(at(pos)) && isRank(at(pos + 1))
        && (at(pos + 2) == 'x' || at(pos + 2) == ':' || at(pos + 2) == '-' || isFile(at(pos + 2))))
        pos += 2;
    else if (isFile(at(pos)) && !isRank(at(pos + 1)))
        ++pos;
    else if (isRank(at(pos)))
        ++pos;
    if (at(pos) == 'x' || at(pos) == ':' || at(pos) == '-')
        ++pos;
    if (!isFile(at(pos)) || !isRank(at(pos + 1)))
        return false;
    pos += 2;
    // The "=" is optional, so both "e8=Q" and "e8Q" pass.
    if (at(pos) == '=')
        ++pos;
    if (std::string_view("QRBN").find(at(pos)) != std::string_view::npos)
        ++pos;
    // Leftover characters refuse the token: "e45" stops after "e4", at 2 of 3.
    return pos == token.size();
}

bool isResult(std::string_view token)
{
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// Judges all the bytes with one answer; plain ASCII counts as UTF-8. A Latin-1 "è" (0xE8) followed
// by a blank fails, since 0xE8 calls for two continuation bytes.
bool isUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        unsigned lowest = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 are left out, as they could only begin an overlong form of an ASCII
        // character.
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            lowest = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            lowest = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            lowest = 0x10000;
        } else {
            return false;
        }
        // The lead byte and its followers must all lie within the file, or the loop below would
        // read past the end.
        if (bytes.size() - i <= static_cast<std::size_t>(follow))
            return false;
        // Keeps the lead byte's own payload bits: five, four or three for one, two or three
        // followers. For 0xC3 0xA8 that is 3, then (3 << 6) | 0x28 = 0xE8, "è".
        unsigned code = c & (0x3Fu >> follow);
        for (int k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, values past the last code point and the surrogate halves, which
        // UTF-8 does not allow.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

// One pass over the file, game by game. A game begins at a tag or at movetext after the
// previous game's result; a tag after movetext begins the next game even where the result
// is missing, as files put together by hand often have it.
class Reader
{
public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : m_bytes(bytes) { }

    // Good for one call: the result is moved out of the reader. Offsets count from the file's
    // first byte, a byte-order mark included, so a caller can cut and insert in the same bytes.
    std::variant<PgnFile, PgnReadError> read()
    {
        // A byte-order mark, as some editors write, is no part of the first game.
        if (m_bytes.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = 3;
        while (true) {
            skipSpaceAndEscapes();
            if (m_pos >= m_bytes.size())
                break;
            // A token that succeeds moves m_pos on by at least one byte, which is what ends this
            // loop; one that fails must have set m_error first, as it is dereferenced here.
            if (!readToken())
                return *m_error;
        }
        if (!m_variations.empty())
            return failAtEnd("il file finisce dentro una variante aperta alla riga "
                             + std::to_string(lineAt(m_variations.back())));
        // Closes a last game that has no result, at its last token, so trailing blanks stay
        // outside it. After a result no game is open and this does nothing.
        finishGame(m_lastTokenEnd);
        if (m_file.games.empty())
            return failAtEnd("il file non contiene nessuna partita");
        // Reading itself needs no encoding: the characters it looks for are all ASCII, and other
        // bytes pass through inside comments and tag values.
        m_file.utf8 = isUtf8(m_bytes);
        return std::move(m_file);
    }

private:
    // Between means no game is open: m_game holds a value exactly in the other two places.
    // startGame, enterMovetext and finishGame keep the two in step.
    enum class Place { Between, Tags, Movetext };

    char at(std::size_t i) const { return i < m_bytes.size() ? m_bytes[i] : '\0'; }

    // Counts from the start of the file at each call, which is affordable because only the failure
    // paths call it. "\r\n" counts once, at its "\n"; a lone "\r" counts too.
    int lineAt(std::size_t offset) const
    {
        int line = 1;
        for (std::size_t i = 0; i < offset && i < m_bytes.size(); ++i) {
            if (m_bytes[i] == '\n' || (m_bytes[i] == '\r' && at(i + 1) != '\n'))
                ++line;
        }
        return line;
    }

    // Returns false so that a token reader can record the error and give up in one statement.
    bool fail(std::size_t offset, std::string why)
    {
        m_error = PgnReadError {lineAt(offset), std::move(why)};
        return false;
    }

    PgnReadError failAtEnd(std::string why)
    {
        // The last line is the one that holds the last byte, not the empty one after it.
        std::size_t end = m_bytes.size();
        while (end > 0 && (m_bytes[end - 1] == '\n' || m_bytes[end - 1] == '\r'))
            --end;
        return PgnReadError {lineAt(end), std::move(why)};
    }

    bool atLineStart(std::size_t offset) const
    {
        return offset == 0 || m_bytes[offset - 1] == '\n' || m_bytes[offset - 1] == '\r';
    }

    // Blanks, and the escape lines ("%" in the first column) that programs keep to themselves.
    void skipSpaceAndEscapes()
    {
        // A "%" elsewhere in a line is not skipped and reaches readToken, which refuses it.
        // Comments are searched whole for their end, so a "%" line inside one is plain text.
        while (m_pos < m_bytes.size()) {
            if (isSpace(m_bytes[m_pos])) {
                ++m_pos;
            } else if (m_bytes[m_pos] == '%' && atLineStart(m_pos)) {
                while (m_pos < m_bytes.size() && m_bytes[m_pos] != '\n' && m_bytes[m_pos] != '\r')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    void startGame(std::size_t begin)
    {
        m_game = PgnGame {};
        m_game->whole.begin = begin;
        // Also for a game without tags; enterMovetext moves the place on right after this call.
        m_place = Place::Tags;
    }

    void finishGame(std::size_t end)
    {
        if (!m_game)
            return;
        m_game->whole.end = end;
        m_file.games.push_back(std::move(*m_game));
        m_game.reset();
        m_place = Place::Between;
        // The pointer leads into the moves of the game just handed over, so it must not survive
        // it.
        m_annotating = nullptr;
    }

    // Movetext outside a game begins a game without tags.
    void enterMovetext(std::size_t begin)
    {
        if (m_place == Place::Between)
            startGame(begin);
        m_place = Place::Movetext;
    }

    void endToken(std::size_t end)
    {
        m_pos = end;
        // m_pos runs on over blanks before the next token, while this stays put: it is where a
        // game without a result ends.
        m_lastTokenEnd = end;
    }

    static std::string shown(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        // Other bytes are shown by number, since one byte of a file in an unknown encoding may not
        // be a character that can be shown.
        if (byte > 0x20 && byte < 0x7F)
            return std::string("«") + c + "»";
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", byte);
        return std::string("il byte ") + code;
    }

    // Expects m_pos on a byte of the file that is neither a blank nor the start of an escape line.
    bool readToken()
    {
        const std::size_t begin = m_pos;
        const char c = m_bytes[begin];
        PgnMove *annotating = m_annotating;
        // Cleared for every token and set again only by a main-line move or an annotation, so
        // anything else between them breaks the chain. It also means the pointer is never used
        // after a later move has made the vector grow.
        m_annotating = nullptr;
        switch (c) {
        case '[':
            return readTag();
        case '{': {
            const std::size_t close = m_bytes.find('}', begin + 1);
            if (close == std::string_view::npos) {
                m_error = failAtEnd("il file finisce dentro un commento aperto alla riga "
                                    + std::to_string(lineAt(begin)));
                return false;
            }
            // Comments between games or inside variations are passed over but not listed. The span
            // takes in both braces.
            if (m_game && m_variations.empty())
                m_game->comments.push_back({begin, close + 1});
            endToken(close + 1);
            return true;
        }
        case ';': {
            // Comments to the end of the line are skipped and not listed, though they do count as
            // the last token of a game without a result.
            std::size_t end = begin;
            while (end < m_bytes.size() && m_bytes[end] != '\n' && m_bytes[end] != '\r')
                ++end;
            endToken(end);
            return true;
        }
        case '(':
            enterMovetext(begin);
            // The offset is kept rather than a depth, so that an error can name the line of the
            // variation left open.
            m_variations.push_back(begin);
            endToken(begin + 1);
            return true;
        case ')':
            if (m_variations.empty())
                return fail(begin, "«)» chiude una variante che non è stata aperta");
            m_variations.pop_back();
            endToken(begin + 1);
            return true;
        case '$': {
            std::size_t end = begin + 1;
            while (isDigit(at(end)))
                ++end;
            if (end == begin + 1)
                return fail(begin, "«$» non è seguito dal numero di un commento simbolico");
            return readAnnotation(begin, end, annotating);
        }
        case '!':
        case '?': {
            std::size_t end = begin;
            while (at(end) == '!' || at(end) == '?')
                ++end;
            return readAnnotation(begin, end, annotating);
        }
        case '.':
            enterMovetext(begin);
            endToken(begin + 1);
            return true;
        case '*':
            return readResult(begin, begin + 1);
        default:
            break;
        }
        // A single "-" begins nothing and falls through to the refusal; only the null move starts
        // with one.
        if (isLetter(c) || isDigit(c) || (c == '-' && at(begin + 1) == '-')) {
            std::size_t end = begin + 1;
            while (isSymbolChar(at(end)))
                ++end;
            const std::string_view token = m_bytes.substr(begin, end - begin);
            // Asked before the move test, as "1-0" starts with a digit like a move number and
            // would be refused as a move.
            if (isResult(token))
                return readResult(begin, end);
            // A token of digits alone is a move number. It is neither stored nor compared with the
            // moves' order.
            bool number = true;
            for (char d : token)
                number = number && isDigit(d);
            enterMovetext(begin);
            if (!number) {
                if (!isMove(token))
                    return fail(begin,
                                "«" + std::string(token) + "» non è una mossa né un segno del PGN");
                // Moves in variations are checked for their shape but not listed, so moves holds
                // the main line's half-moves in order.
                if (m_variations.empty()) {
                    // With no annotation the annotated end is the move's own end. For "e4! $14" at
                    // offset 0 it goes from 2 to 3 and then to 7.
                    m_game->moves.push_back({{begin, end}, end});
                    m_annotating = &m_game->moves.back();
                }
            }
            endToken(end);
            return true;
        }
        return fail(begin, shown(c) + " non può stare in un file PGN");
    }

    // A NAG or a suffix annotation: where it follows a main-line move directly, the move's
    // own comment comes after it.
    bool readAnnotation(std::size_t begin, std::size_t end, PgnMove *annotating)
    {
        enterMovetext(begin);
        // Null inside a variation or after a comment: the annotation is then read, but no move's
        // end changes.
        if (annotating) {
            annotating->annotatedEnd = end;
            m_annotating = annotating;
        }
        endToken(end);
        return true;
    }

    bool readResult(std::size_t begin, std::size_t end)
    {
        const std::string token(m_bytes.substr(begin, end - begin));
        if (!m_variations.empty())
            return fail(begin,
                        "il risultato «" + token + "» sta dentro la variante aperta alla riga "
                            + std::to_string(lineAt(m_variations.back())));
        // Opens a game if none is open, so a result standing alone is a game without moves. It
        // must come before finishGame, or it would open another game after the one just closed.
        enterMovetext(begin);
        endToken(end);
        finishGame(end);
        return true;
    }

    bool readTag()
    {
        const std::size_t begin = m_pos;
        if (!m_variations.empty())
            return fail(begin,
                        "un tag sta dentro la variante aperta alla riga "
                            + std::to_string(lineAt(m_variations.back())));
        // The order of these two tests matters: finishing the previous game sets the place to
        // Between, which makes the next test open the new one. Further tags find the place at Tags
        // and join the same game.
        if (m_place == Place::Movetext)
            finishGame(m_lastTokenEnd);
        if (m_place == Place::Between)
            startGame(begin);
        std::size_t pos = begin + 1;
        // Line ends are not skipped, so a tag must stand on one line and an unclosed one is
        // reported where it breaks off.
        auto skipBlanks = [&] {
            while (at(pos) == ' ' || at(pos) == '\t')
                ++pos;
        };
        skipBlanks();
        const std::size_t nameBegin = pos;
        while (isLetter(at(pos)) || isDigit(at(pos)) || at(pos) == '_')
            ++pos;
        if (pos == nameBegin)
            return fail(pos, "un tag non ha nome");
        PgnTag tag;
        tag.name = std::string(m_bytes.substr(nameBegin, pos - nameBegin));
        skipBlanks();
        if (at(pos) != '"')
            return fail(pos, "il tag " + tag.name + " non ha un valore tra virgolette");
        // The span lies between the quotes and holds the text still escaped, so replacing it
        // leaves the quotes in place.
        tag.quoted.begin = ++pos;
        while (true) {
            const char v = at(pos);
            // The size is tested as well as the character, because at() gives a zero character
            // past the end and would never end the loop.
            if (pos >= m_bytes.size() || v == '\n' || v == '\r')
                return fail(pos, "il valore del tag " + tag.name + " non è chiuso");
            if (v == '"')
                break;
            // Only an escaped quote or backslash loses its backslash: \"A\" gives "A" with its
            // quotes, while \n stays as two characters.
            if (v == '\\' && (at(pos + 1) == '"' || at(pos + 1) == '\\'))
                ++pos;
            tag.value += at(pos);
            ++pos;
        }
        // The end is taken on the closing quote before stepping past it.
        tag.quoted.end = pos++;
        skipBlanks();
        if (at(pos) != ']')
            return fail(pos, "il tag " + tag.name + " non è chiuso da «]»");
        tag.whole = {begin, pos + 1};
        m_game->tags.push_back(std::move(tag));
        endToken(pos + 1);
        return true;
    }

    // The whole file, never cut down, so each offset kept elsewhere stays valid.
    std::string_view m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_lastTokenEnd = 0;
    Place m_place = Place::Between;
    std::optional<PgnGame> m_game;
    // The open variations, by the offset of their "(".
    std::vector<std::size_t> m_variations;
    // The main-line move whose NAGs are being read, while nothing else came between.
    PgnMove *m_annotating = nullptr;
    PgnFile m_file;
    // Set whenever readToken returns false.
    std::optional<PgnReadError> m_error;
};

} // namespace

std::variant<PgnFile, PgnReadError> readPgn(std::string_view bytes)
{
    return Reader(bytes).read();
}
