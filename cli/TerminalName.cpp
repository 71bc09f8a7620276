/*
 * Walks a name from front to back and builds the text that may stand in quotes on a terminal.
 * ASCII bytes are handled one at a time; from 0x80 on, a sequence is measured first, then either
 * copied whole or spelled out byte by byte in hexadecimal.
 */
#include "cli/TerminalName.h"

#include "cli/InvisibleCharacters.h"
#include "conversion/wrapping/CodePoint.h"
#include "conversion/wrapping/Utf8.h"

namespace foldwright::cli {

namespace {

// Takes an unsigned char, since a negative char would give a negative index; there are always two
// digits, so 0x07 becomes \x07.
void AppendHex(std::string& out, unsigned char byte) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0xF];
}

// How an ASCII byte is shown: itself, a named escape, or its hexadecimal code.
void AppendAscii(std::string& out, unsigned char byte, TerminalKind terminal) {
    switch (byte) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += terminal == TerminalKind::Posix ? "\\\\" : "\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case 0x1B:
            out += "\\e";
            return;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                AppendHex(out, byte);
            } else {
                out += static_cast<char>(byte);
            }
    }
}

}  // namespace

std::string TerminalNameOn(TerminalKind terminal, std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x80) {
            AppendAscii(out, byte, terminal);
            ++at;
            continue;
        }
        // A byte that is not ASCII and stands alone is not part of a valid sequence.
        const std::size_t length = CharLength(name.data() + at, name.data() + name.size());
        // The length is tested first, so CodePoint is not asked about a lone byte. U+202E, stored
        // as E2 80 AE, comes out as \xE2\x80\xAE.
        if (length == 1 || IsInvisibleCharacter(CodePoint(name.substr(at, length)))) {
            for (std::size_t i = 0; i < length; ++i) {
                AppendHex(out, static_cast<unsigned char>(name[at + i]));
            }
            at += length;
            continue;
        }
        out.append(name.substr(at, length));
        at += length;
    }
    return out;
}

}  // namespace foldwright::cli
