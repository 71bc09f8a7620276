#pragma once

namespace foldwright {

// What ends every written line. The window always writes CR LF; the command line may ask for LF
// so that Unix pipelines get lines as they expect them.
enum class LineEnding { CrLf, Lf };

}  // namespace foldwright
