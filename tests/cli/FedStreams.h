#pragma once

#include <memory>
#include <string>

#include "tests/cli/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright::testing {

// A source that the test feeds through a named pipe, so that the conversion waits in the middle
// for as long as the test wants.
class FedSource {
public:
    explicit FedSource(const TemporaryFolder& folder);

    // Opens the pipe for writing once the converter has opened it for reading.
    bool connect();
    void close() { writer_.reset(); }
    void feed(const std::string& bytes) const;

    const std::string path;

private:
    std::unique_ptr<Descriptor> writer_;
};

// A pseudo-terminal: the test types on and reads from `master`; the program sees `terminal`.
struct PseudoTerminal {
    PseudoTerminal();
    bool ok() const { return terminal && terminal->get() >= 0; }

    // What the program wrote to the terminal so far, without waiting for more.
    std::string read() const;

    Descriptor master;
    std::unique_ptr<Descriptor> terminal;
};

}  // namespace foldwright::testing
