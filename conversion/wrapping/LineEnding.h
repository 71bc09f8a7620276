#pragma once

namespace foldwright {

// What ends every written line. The window always writes CR LF; the command line writes the
// system's own unless told, so that pipelines get lines as the system's other tools write them.
enum class LineEnding { CrLf, Lf };

}  // namespace foldwright
