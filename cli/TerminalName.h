#pragma once

#include <string>
#include <string_view>

namespace foldwright::cli {

// Whose terminal a name is shown on. On a POSIX terminal `\` can stand in a file name, and is
// escaped so that every escape reads one way; on Windows it separates folders, and a path is
// shown as it was typed.
enum class TerminalKind { Posix, Windows };

#ifdef _WIN32
inline constexpr TerminalKind PlatformTerminal = TerminalKind::Windows;
#else
inline constexpr TerminalKind PlatformTerminal = TerminalKind::Posix;
#endif

// A file name or argument as it may be printed on a terminal inside double quotes: plain text,
// non-ASCII letters included, stays as it is; nothing in it can move the cursor, clear the
// screen, pose as another line, reorder what the terminal shows or hide in a name that reads
// as another. `"` becomes `\"`, and `\` becomes `\\` on POSIX terminals; LF, CR, tab and ESC
// become `\n`, `\r`, `\t` and `\e`; every other control byte (below 0x20 and 0x7F), each byte of
// an invisible character (C1 controls, format characters such as the right-to-left override,
// line and paragraph separators, the other default-ignorable code points: see
// IsInvisibleCharacter) and each byte that is not part of valid UTF-8 becomes `\xHH`.
std::string TerminalNameOn(TerminalKind terminal, std::string_view name);

// The same for the terminals of the platform that the program is built for.
inline std::string TerminalName(std::string_view name) {
    return TerminalNameOn(PlatformTerminal, name);
}

}  // namespace foldwright::cli
