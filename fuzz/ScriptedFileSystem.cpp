/*
 * Plays a file system in memory for a conversion under test, with its faults scripted by call
 * number. The constructor lays out the source and destination as entries of files_, and open_ maps
 * each handle to an entry, a role, an offset and a lock. A file call takes mutex_, gets its number
 * and perhaps a fault from next(), checks that the call is allowed at this point, and then acts on
 * the entries. The observer calls are checked against the same state: the destination must be
 * announced before it changes, and released after it is closed. What decides the outcome is
 * gathered in decisive_, and a broken rule ends in Violation.
 */
#include "fuzz/ScriptedFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/Violation.h"

namespace foldwright::fuzzing {

namespace {

constexpr FileIdentity SourceIdentity{1, 10};
constexpr FileIdentity DestinationIdentity{1, 20};
constexpr FileIdentity CopyIdentity{1, 30};
constexpr FileIdentity NewCopyIdentity{1, 40};
// planNewCopy hands out this one name, and later calls compare against it. It must not be empty,
// because an empty hidden_ means that no copy is planned.
const std::string HiddenName = ".destination.txt.foldwright-0123456789abcdef";

// Bytes that a growing source gains: words, blanks and line ends of every kind.
constexpr std::string_view Growth = "grown words  of a log\r\nmore\rand\n";

// With FOLDWRIGHT_FUZZ_TRACE set, every call is printed with its number: how the seed inputs
// were aimed at the calls they break.
bool TraceWanted() {
    // The environment is looked up once per process. A variable set to an empty value still counts
    // as set.
    static const bool wanted = std::getenv("FOLDWRIGHT_FUZZ_TRACE") != nullptr;
    return wanted;
}

// An absent fault gives an empty optional, which compares unequal to any FaultKind, so callers can
// test the kind without first testing for a fault.
std::optional<FaultKind> KindOf(const std::optional<Fault>& fault) {
    return fault ? std::optional<FaultKind>(fault->kind) : std::nullopt;
}

}  // namespace

// The sv suffix keeps the zero bytes: as a plain C string the last mark would end at its first
// byte, become empty, and match all input. The little-endian UTF-32 mark FF FE 00 00 needs no test
// of its own, since it begins with FF FE.
bool StartsWithWideMark(std::string_view bytes) {
    using namespace std::string_view_literals;
    return bytes.starts_with("\xFF\xFE"sv) || bytes.starts_with("\xFE\xFF"sv) ||
           bytes.starts_with("\x00\x00\xFE\xFF"sv);
}

ScriptedFileSystem::ScriptedFileSystem(Script script)
    : destinationKind_(script.destinationKind),
      faults_(std::move(script.faults)),
      trace_(TraceWanted()),
      writingThread_(script.writingThread) {
    // A pipe has no stored file that a link or a copy could share, so these two kinds fall back to
    // a device.
    if (script.sourceIsPipe && (destinationKind_ == DestinationKind::LinkToSource ||
                                destinationKind_ == DestinationKind::CopiedUp)) {
        destinationKind_ = DestinationKind::Device;
    }
    // Must run before script.source is moved from below. A source of 100 bytes is then announced
    // as 4196, while reads still end after 100.
    if (script.sourceSizeOverstated && !script.sourceIsPipe) {
        overstatedSourceSize_ = script.source.size() + 4096;
    }
    // The source goes in first, so that an entry added below for the destination has index 1.
    files_.push_back({SourceIdentity, !script.sourceIsPipe, std::move(script.source)});
    switch (destinationKind_) {
        case DestinationKind::Separate:
        case DestinationKind::SecondName:
            files_.push_back({DestinationIdentity, true, std::move(script.destination)});
            destinationFile_ = 1;
            break;
        case DestinationKind::Missing:
            break;
        case DestinationKind::LinkToSource:
        case DestinationKind::CopiedUp:
            // Both kinds start out sharing the source's entry. CopiedUp gets an entry of its own
            // once it is opened for writing.
            destinationFile_ = SourceFile;
            break;
        case DestinationKind::Device:
        case DestinationKind::ClosedStream:
            // The entry bears the source's identity but is not regular. A conversion that compared
            // identities alone would take it for the source, although decisive_.sameFile stays
            // unset here.
            files_.push_back(
                {SourceIdentity, false, {}, destinationKind_ == DestinationKind::ClosedStream});
            destinationFile_ = 1;
            break;
    }
    // The content to expect if the conversion leaves the destination alone. It is taken again on
    // opening, and updated when something other than the conversion changes the file.
    destinationBefore_ = destinationContent();
}

const std::string& ScriptedFileSystem::destinationContent() const {
    static const std::string none;
    // A destination that does not exist reads as empty, so callers need no case for it.
    return destinationFile_ ? files_[*destinationFile_].content : none;
}

std::string ScriptedFileSystem::Reason(int code) {
    return "scripted fault " + std::to_string(code);
}

std::string ScriptedFileSystem::reason(int code) const {
    return Reason(code);
}

// Counts the call and returns the fault that the script puts on it. Once a fault has ended the
// conversion, only closing the files may follow.
std::optional<Fault> ScriptedFileSystem::next(const char* name) {
    // Closing, and removing a new copy that will not be used, is all that may follow a fault.
    const bool isClose =
        std::string_view(name) == "close" || std::string_view(name) == "discard new copy";
    call_ = name;
    // A read in flight on the converting thread may still ask the source's size, to tell a
    // source that ended early from one that shrank.
    const bool inFlight = call_ == goesOn_ || (goesOn_ == "read" && call_ == "inspect");
    if (stopped_ && !isClose && !inFlight) {
        Violation("the conversion went on using its files after a call failed");
    }
    // Numbers start at 0, so a fault with call 2 strikes the third call. Closing and retried calls
    // take numbers too.
    const std::size_t call = calls_++;
    // If two faults name the same call, the first in the list wins.
    const auto found = std::find_if(faults_.begin(), faults_.end(),
                                    [&](const Fault& fault) { return fault.call == call; });
    if (trace_) {
        std::fprintf(stderr, "call %zu: %s%s\n", call, name,
                     found != faults_.end() ? " (fault)" : "");
    }
    if (found == faults_.end()) {
        return std::nullopt;
    }
    // The kind need not suit the call: a method acts on the kinds it knows and goes on as usual
    // for others, such as Short on a lock.
    return *found;
}

ScriptedFileSystem::Handle& ScriptedFileSystem::handleOf(FileHandle file) {
    const auto found = open_.find(file);
    // The code below relies on the handle having been found. Closing erases the entry, so using a
    // closed handle ends up here as well.
    if (found == open_.end()) {
        Violation("a call on a handle that is not open");
    }
    return found->second;
}

FileHandle ScriptedFileSystem::opened(std::size_t file, Role role) {
    // Numbers only go up, so a closed handle's number is not given out again and a late use of it
    // is noticed.
    const FileHandle handle = nextHandle_++;
    open_.emplace(
        handle,
        Handle{.file = file, .role = role, .offset = 0, .lock = std::nullopt, .claimed = false});
    return handle;
}

// The new copy is opened with Role::Destination too, so it counts as an open destination until it
// is closed.
bool ScriptedFileSystem::isOpen(Role role) const {
    return std::any_of(open_.begin(), open_.end(),
                       [&](const auto& entry) { return entry.second.role == role; });
}

SystemResult ScriptedFileSystem::failed(const Fault& fault, bool beforeEmptying) {
    // A parameter of 0 becomes 5, so that a failure does not carry the code 0; a parameter of 7
    // stays 7.
    return failedWith(fault.parameter == 0 ? 5 : fault.parameter, beforeEmptying);
}

// The first failure fixes firstFailure and whether it came before emptying; later ones are only
// added to the list. From here on next() lets through just the calls that may follow a failure.
SystemResult ScriptedFileSystem::failedWith(int code, bool beforeEmptying) {
    if (!decisive_.firstFailure) {
        decisive_.firstFailure = code;
        decisive_.failedBeforeEmptying = beforeEmptying;
    }
    decisive_.failures.push_back(code);
    if (writingThread_ && !stopped_) {
        // A source's size check is part of a read, on the converting thread.
        const bool reading = call_ == "read" || call_ == "inspect";
        // With two threads, a failed read may find a write under way, and a failed write may find
        // a read. Failures of other calls leave nothing running beside them.
        goesOn_ = reading ? "write" : call_ == "write" ? "read" : "";
    } else {
        // After a second failure, or with a single thread, no call is still in flight.
        goesOn_ = "";
    }
    stopped_ = true;
    return {SystemResult::Kind::Failed, code};
}

// Handles the two kinds that mean the same for many calls. An empty result tells the caller to go
// on and look at the remaining kinds itself.
std::optional<SystemResult> ScriptedFileSystem::struck(const std::optional<Fault>& fault,
                                                       bool beforeEmptying) {
    if (fault && fault->kind == FaultKind::Failed) {
        return failed(*fault, beforeEmptying);
    }
    if (fault && fault->kind == FaultKind::Interrupted) {
        // An interruption is not recorded and does not set stopped_, so the conversion may make
        // the call again. The new attempt has its own number and may be struck by another fault.
        return SystemResult{SystemResult::Kind::Interrupted, 4};
    }
    return std::nullopt;
}

SystemResult ScriptedFileSystem::openSource(const std::string& path, FileHandle& file) {
    // Held for the whole call, because with writingThread_ set, reads and writes come from two
    // threads. The private helpers take no lock themselves and count on this one.
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("open source");
    if (path != SourcePath) {
        Violation("a file other than the source was opened for reading");
    }
    if (sourceOpened_) {
        Violation("the source was opened twice");
    }
    if (const std::optional<SystemResult> result = struck(fault, true)) {
        return *result;
    }
    // Set only on success, so that opening again after an interruption is not taken for a second
    // opening.
    sourceOpened_ = true;
    // Kept because progress is reported against this size and a shrinking source is cut in
    // proportion to it, whatever happens to the content later.
    sourceSizeWhenOpened_ = announcedSize(files_[SourceFile]);
    file = opened(SourceFile, Role::Source);
    return {};
}

SystemResult ScriptedFileSystem::openDestination(const std::string& path, FileHandle& file) {
    const std::lock_guard guard(mutex_);
    return openDestinationFile(next("open destination"), path, true, file);
}

SystemResult ScriptedFileSystem::openExistingDestination(const std::string& path,
                                                         FileHandle& file) {
    const std::lock_guard guard(mutex_);
    return openDestinationFile(next("open existing destination"), path, false, file);
}

// Opens the destination; a missing one is made empty with `create`, and otherwise left missing
// (no handle).
SystemResult ScriptedFileSystem::openDestinationFile(const std::optional<Fault>& fault,
                                                     const std::string& path, bool create,
                                                     FileHandle& file) {
    if (path != DestinationPath) {
        Violation("a file other than the destination was opened for writing");
    }
    if (!isOpen(Role::Source)) {
        Violation("the destination was opened while the source was not open");
    }
    // One second opening is allowed: openExistingDestination finds nothing, and openDestination
    // then creates the file. Once the destination exists, or if creation is not asked for again,
    // it is a violation.
    if (destinationOpened_ && (destinationFile_ || !create)) {
        Violation("the destination was opened twice");
    }
    if (const std::optional<SystemResult> result = struck(fault, true)) {
        return *result;
    }
    destinationOpened_ = true;
    switch (destinationKind_) {
        case DestinationKind::Separate:
        case DestinationKind::SecondName:
        case DestinationKind::Device:
        case DestinationKind::ClosedStream:
            break;
        case DestinationKind::Missing:
            if (!create) {
                // Success without a handle is how the caller learns that the destination is
                // missing.
                file = NoFileHandle;
                return {};
            }
            files_.push_back({DestinationIdentity, true, {}});
            destinationFile_ = files_.size() - 1;
            break;
        case DestinationKind::LinkToSource:
            decisive_.sameFile = true;
            break;
        case DestinationKind::CopiedUp:
            // Opening for writing splits the shared entry in two. From now on inspect reports
            // CopyIdentity for the source as well, so both handles show one identity although
            // their entries differ, and the conversion has to refuse them as the same file.
            files_.push_back({CopyIdentity, true, files_[SourceFile].content});
            destinationFile_ = files_.size() - 1;
            sourceReportsCopy_ = true;
            decisive_.sameFile = true;
            break;
    }
    destinationBefore_ = destinationContent();
    file = opened(*destinationFile_, Role::Destination);
    return {};
}

// Devices, closed streams and a file with a second name are written where they stand.
bool ScriptedFileSystem::writtenInPlace() const {
    // The two kinds that stand for the source itself also count as in place, so planNewCopy offers
    // no copy for them.
    return destinationKind_ != DestinationKind::Separate &&
           destinationKind_ != DestinationKind::Missing;
}

SystemResult ScriptedFileSystem::planNewCopy(const std::string& path, FileHandle destination,
                                             NewCopy& copy) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("plan new copy");
    if (path != DestinationPath) {
        Violation("a new copy was planned for another path");
    }
    // No handle means that the destination is missing, and then there is nothing to lock.
    if (destination != NoFileHandle) {
        const Handle& handle = handleOf(destination);
        if (files_[handle.file].isRegular && !handle.claimed) {
            Violation("a new copy was planned before the destination was locked");
        }
    }
    // Only Failed has an effect here; an interruption is passed over.
    if (fault && fault->kind == FaultKind::Failed) {
        return failed(*fault, true);
    }
    if (writtenInPlace()) {
        // Not a failure: nothing is recorded and stopped_ stays unset, so the conversion may go on
        // and write in place.
        return {SystemResult::Kind::Unsupported, 0};
    }
    copy.target = DestinationPath;
    copy.hidden = HiddenName;
    // Remembered so that createNewCopy, discardNewCopy and destinationWriting can check that they
    // are given the planned copy.
    hidden_ = HiddenName;
    return {};
}

SystemResult ScriptedFileSystem::createNewCopy(FileHandle destination, NewCopy& copy) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("create new copy");
    // The copy must have been planned, must bear the planned name and must not exist yet. An
    // interrupted attempt leaves copyFile_ unset, so it can be repeated.
    if (hidden_.empty() || copy.hidden != hidden_ || copyFile_) {
        Violation("a new copy was made that was not planned, or twice");
    }
    if (!announced_) {
        Violation("a new copy was made before the destination was announced as being written");
    }
    if (const std::optional<SystemResult> result = struck(fault, true)) {
        return *result;
    }
    files_.push_back({NewCopyIdentity, true, {}});
    copyFile_ = files_.size() - 1;
    copy.file = opened(*copyFile_, Role::Destination);
    // The destination's lock holds for its copy: no other conversion can reach the copy.
    open_.at(copy.file).claimed = destination == NoFileHandle || handleOf(destination).claimed;
    // The caller's flag and the one kept here must agree when the copy is discarded. They are
    // cleared when the copy takes the destination's place or is removed.
    copy.named = true;
    copyNamed_ = true;
    return {};
}

SystemResult ScriptedFileSystem::flush(FileHandle file) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("flush");
    if (!copyFile_ || handleOf(file).file != *copyFile_) {
        Violation("something other than the new copy was flushed");
    }
    // Nothing is remembered of a successful flush; replaceWithNewCopy goes by the caller's
    // `durable`.
    return struck(fault, true).value_or(SystemResult{});
}

// The copy's content becomes the destination's, under the destination's path.
void ScriptedFileSystem::putCopyInPlace() {
    if (destinationFile_) {
        // The old entry keeps its index and identity and takes over the content, so a handle still
        // open on the destination stays valid.
        files_[*destinationFile_].content = files_[*copyFile_].content;
    } else {
        files_.push_back({DestinationIdentity, true, files_[*copyFile_].content});
        destinationFile_ = files_.size() - 1;
    }
    destinationChanged_ = true;
    // From here on, a failure to close the old destination no longer counts as lost output, and
    // discardNewCopy must not be called.
    replaced_ = true;
    copyNamed_ = false;
}

SystemResult ScriptedFileSystem::replaceWithNewCopy(FileHandle destination, NewCopy& copy,
                                                    bool durable) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("replace with new copy");
    if (!durable) {
        Violation("the new copy was put in place without being flushed");
    }
    if (!copyFile_ || copy.file == NoFileHandle || handleOf(copy.file).file != *copyFile_) {
        Violation("something other than the open new copy was put in place");
    }
    if (destination != NoFileHandle && handleOf(destination).file != *destinationFile_) {
        Violation("the new copy was put in the place of another file");
    }
    // The order is destinationWriting, destinationReplacing, this call, and destinationReleased
    // last.
    if (!announced_ || released_ || !replacing_) {
        Violation("the new copy was put in place while the observer was not told so");
    }
    // The copy is closed first, whatever comes after.
    open_.erase(copy.file);
    // The handle is gone even if the replacement fails, so the caller must not close it again.
    copy.file = NoFileHandle;
    // LockHeld has another meaning here than in lock(): someone else got to the path first.
    if (fault && fault->kind == FaultKind::LockHeld) {
        // Another program saved at the destination: its file stays, the copy does not replace it.
        if (destinationFile_) {
            files_[*destinationFile_].content = SavedMeanwhile;
        } else {
            files_.push_back({DestinationIdentity, true, std::string(SavedMeanwhile)});
            destinationFile_ = files_.size() - 1;
        }
        // The other program's content is now what the conversion has to leave untouched.
        destinationBefore_ = SavedMeanwhile;
        decisive_.superseded = true;
        stopped_ = true;
        return {SystemResult::Kind::Superseded, 17};
    }
    if (fault && fault->kind == FaultKind::Failed) {
        return failed(*fault, true);
    }
    putCopyInPlace();
    // On the two early returns above, the copy stays named, so its hidden file is still there for
    // discardNewCopy to remove.
    copy.named = false;
    return {};
}

SystemResult ScriptedFileSystem::discardNewCopy(NewCopy& copy) {
    const std::lock_guard guard(mutex_);
    // The call is counted, but a fault placed on it has no effect.
    next("discard new copy");
    if (!copy.named || !copyNamed_ || copy.hidden != hidden_) {
        Violation("a new copy was removed that does not stand under its hidden name");
    }
    if (replaced_) {
        Violation("the new copy was removed after it took the destination's place");
    }
    copy.named = false;
    copyNamed_ = false;
    return {};
}

SystemResult ScriptedFileSystem::inspect(FileHandle file, FileFacts& facts) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("inspect");
    const Handle& handle = handleOf(file);
    if (fault && fault->kind == FaultKind::Failed) {
        // Whether the destination is still whole depends on what was done before, since a source
        // may be inspected while writing is under way.
        return failed(*fault, !destinationChanged_);
    }
    const File& reached = files_[handle.file];
    facts.identity =
        handle.role == Role::Source && sourceReportsCopy_ ? CopyIdentity : reached.identity;
    facts.isRegular = reached.isRegular;
    facts.isStored = reached.isRegular;
    facts.size = announcedSize(reached);
    return {};
}

std::size_t ScriptedFileSystem::announcedSize(const File& file) const {
    if (!file.isRegular) {
        return 0;
    }
    // Compares the entry itself, not its identity. A destination linked to the source is the same
    // entry and so announces the same overstated size.
    return &file == &files_[SourceFile] && overstatedSourceSize_ ? *overstatedSourceSize_
                                                                 : file.content.size();
}

// As flock: each handle holds its own lock; an exclusive one conflicts with any other.
bool ScriptedFileSystem::lockConflicts(const Handle& asking, LockKind kind) const {
    return std::any_of(open_.begin(), open_.end(), [&](const auto& entry) {
        const Handle& other = entry.second;
        // The asking handle is left out, so it does not conflict with itself. If the destination
        // links to the source, the source's shared lock makes the exclusive request fail.
        return &other != &asking && other.file == asking.file && other.lock &&
               (kind == LockKind::Exclusive || *other.lock == LockKind::Exclusive);
    });
}

SystemResult ScriptedFileSystem::lock(FileHandle file, LockKind kind) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("lock");
    Handle& handle = handleOf(file);
    if (!files_[handle.file].isRegular) {
        Violation("a device or a pipe was locked");
    }
    if (kind != (handle.role == Role::Source ? LockKind::Shared : LockKind::Exclusive)) {
        Violation("the source was not locked shared or the destination not exclusive");
    }
    if (const std::optional<SystemResult> result = struck(fault, true)) {
        return *result;
    }
    const std::optional<FaultKind> what = KindOf(fault);
    if (what == FaultKind::LockUnsupported) {
        // The file counts as claimed without holding a lock, so the conversion may carry on where
        // locks are not supported.
        handle.claimed = true;
        return {SystemResult::Kind::LockUnsupported, 95};
    }
    // Either the script plays another program holding the lock, or one of the conversion's own
    // handles stands in the way. The role of the first refusal is kept.
    if (what == FaultKind::LockHeld || lockConflicts(handle, kind)) {
        if (!decisive_.lockHeld) {
            decisive_.lockHeld = handle.role;
        }
        stopped_ = true;
        return {SystemResult::Kind::LockHeld, 11};
    }
    handle.lock = kind;
    handle.claimed = true;
    return {};
}

// A source that shrinks ends before the size it had when it was opened, with bytes still unread;
// one that grows gains bytes at its end. Either changes it once for good: a file that first
// grows and then shrinks, or shrinks after everything was read, loses nothing.
void ScriptedFileSystem::changeSource(const Fault& fault) {
    std::string& content = files_[SourceFile].content;
    const std::size_t whenOpened = *sourceSizeWhenOpened_;
    // Once whenOpened bytes have been served, a cut would take nothing from the conversion, so it
    // is skipped. It is also skipped with an overstated size, where the content ends early anyway.
    if (fault.kind == FaultKind::Shrink && files_[SourceFile].isRegular && !overstatedSourceSize_ &&
        !grown_ && !decisive_.shrunk && served_.size() < whenOpened) {
        // The parameter is a share in 256ths: a source of 1000 bytes and a parameter of 128 leave
        // 500, and a parameter of 0 leaves none.
        content.resize(fault.parameter * whenOpened / 256);
        decisive_.shrunk = true;
    } else if (fault.kind == FaultKind::Grow && !decisive_.shrunk) {
        // Between 1 and 32 bytes are added: a parameter of 40 gives 1 + 8 = 9. The parameter also
        // sets where in Growth they start, wrapping round at its end.
        const std::size_t count = 1 + fault.parameter % 32;
        for (std::size_t i = 0; i < count; ++i) {
            content += Growth[(fault.parameter + i) % Growth.size()];
        }
        grown_ = true;
    }
    if (destinationFile_ == SourceFile) {
        // A destination that links to the source changes with it: not by the conversion.
        destinationBefore_ = content;
    }
}

SystemResult ScriptedFileSystem::read(FileHandle file, char* buffer, std::size_t size,
                                      std::size_t& count) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("read");
    Handle& handle = handleOf(file);
    if (handle.role != Role::Source) {
        Violation("the destination was read");
    }
    if (size == 0) {
        Violation("a read of no bytes, which would look like the end of the source");
    }
    // A failed read counts as coming before the emptying only while the destination has not been
    // opened.
    if (const std::optional<SystemResult> result = struck(fault, !destinationOpened_)) {
        return *result;
    }
    const std::optional<FaultKind> what = KindOf(fault);
    // The change comes before the bytes are picked, so this same read already meets the changed
    // source.
    if (what == FaultKind::Shrink || what == FaultKind::Grow) {
        changeSource(*fault);
    }
    const std::string& content = files_[handle.file].content;
    // After a cut the offset may lie past the end. With an offset of 600 and 500 bytes of content
    // this gives 0 instead of wrapping round, and the read reports the end.
    const std::size_t left = content.size() - std::min(handle.offset, content.size());
    std::size_t moved = std::min(size, left);
    if (what == FaultKind::Short) {
        // A short read still yields at least one byte while any are left, because a count of 0
        // means the end. With a size of 4 and a parameter of 10 it is at most 1 + 2 = 3.
        moved = std::min(moved, 1 + fault->parameter % size);
    }
    std::copy_n(content.data() + handle.offset, moved, buffer);
    handle.offset += moved;
    // The record of all bytes handed out: progress is checked against its length, and the check
    // for a wide byte order mark looks at its start.
    served_.append(buffer, moved);
    count = moved;
    return {};
}

// The destination may change only once the source has been claimed and is known to be text, and
// the destination has been claimed and is known not to be the source, while the conversion has
// announced it as incomplete. Only stored files are claimed: devices and pipes take no locks.
void ScriptedFileSystem::checkDestinationMayChange(const Handle& handle) const {
    if (handle.role != Role::Destination) {
        Violation("the source was written or emptied");
    }
    // The first test catches a link, which shares the entry; sameFile also catches the copied-up
    // file, whose entry is separate.
    if (handle.file == SourceFile || decisive_.sameFile) {
        Violation("the destination was changed although it is the source");
    }
    if (files_[handle.file].isRegular && !handle.claimed) {
        Violation("the destination was changed before it was locked");
    }
    // The source must still be open at this point. A pipe passes without a claim.
    const bool sourceLocked = std::any_of(open_.begin(), open_.end(), [&](const auto& entry) {
        return entry.second.role == Role::Source &&
               (entry.second.claimed || !files_[entry.second.file].isRegular);
    });
    if (!sourceLocked) {
        Violation("the destination was changed before the source was locked");
    }
    // Judged by the bytes served so far, so a change made after the mark has been read is caught.
    if (StartsWithWideMark(served_)) {
        Violation("the destination was changed although the source is UTF-16 or UTF-32");
    }
    if (!announced_ || released_) {
        Violation("the destination was changed while it was not announced as incomplete");
    }
}

SystemResult ScriptedFileSystem::write(FileHandle file, const char* data, std::size_t size,
                                       std::size_t& count) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("write");
    Handle& handle = handleOf(file);
    if (handle.role == Role::Source) {
        Violation("the source was written");
    }
    if (size == 0) {
        Violation("a write of no bytes");
    }
    // A scripted failure leaves the content as it was, yet is recorded as not being before the
    // emptying.
    if (const std::optional<SystemResult> result = struck(fault, false)) {
        return *result;
    }
    checkDestinationMayChange(handle);
    // A closed stream takes no bytes, so destinationChanged_ is left as it is and the failure is
    // recorded accordingly.
    if (files_[handle.file].writesFail) {
        return failedWith(9, !destinationChanged_);
    }
    // Writing to the new copy leaves the destination itself unchanged until the copy is put in its
    // place, hence the two separate flags.
    const bool toCopy = copyFile_ && handle.file == *copyFile_;
    destinationChanged_ = destinationChanged_ || !toCopy;
    copyWritten_ = copyWritten_ || toCopy;
    // A short write takes between 1 and size bytes: a size of 100 and a parameter of 250 give 51.
    // The caller has to write the rest in a further call.
    const std::size_t moved =
        KindOf(fault) == FaultKind::Short ? 1 + fault->parameter % size : size;
    std::string& content = files_[handle.file].content;
    // The content only ever grows here: bytes are overwritten at the offset, and old ones beyond
    // the written part stay. A destination written in place must therefore be emptied if its old
    // end is to go.
    if (content.size() < handle.offset + moved) {
        content.resize(handle.offset + moved, '\0');
    }
    std::copy_n(data, moved, content.begin() + static_cast<std::ptrdiff_t>(handle.offset));
    handle.offset += moved;
    count = moved;
    return {};
}

SystemResult ScriptedFileSystem::empty(FileHandle file) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("empty");
    Handle& handle = handleOf(file);
    if (handle.role == Role::Source) {
        Violation("the source was emptied");
    }
    if (!files_[handle.file].isRegular) {
        Violation("a device or a pipe was emptied");
    }
    if (const std::optional<SystemResult> result = struck(fault, true)) {
        return *result;
    }
    checkDestinationMayChange(handle);
    destinationChanged_ = true;
    // The handle's offset is not reset. Emptying after a write would leave a gap that the next
    // write fills with zero bytes.
    files_[handle.file].content.clear();
    return {};
}

// The handle is released whatever the answer. A failure to close the source loses nothing and
// does not count; one of the destination may have lost output.
SystemResult ScriptedFileSystem::close(FileHandle file) {
    const std::lock_guard guard(mutex_);
    const std::optional<Fault> fault = next("close");
    // Copied before the handle is erased, because the role is needed afterwards.
    const Role role = handleOf(file).role;
    if (role == Role::Source && isOpen(Role::Destination)) {
        Violation("the source was closed before the destination");
    }
    open_.erase(file);
    if (fault && fault->kind == FaultKind::Failed) {
        // Nothing was written to the source, nor to an old destination that a whole copy
        // replaced: closing them loses nothing.
        if (role == Role::Source || replaced_) {
            // Returned without going through failed(), so neither decisive_ nor stopped_ changes.
            return {SystemResult::Kind::Failed, fault->parameter == 0 ? 5 : fault->parameter};
        }
        return failed(*fault, false);
    }
    return {};
}

void ScriptedFileSystem::destinationWriting(const WritingWay& way) {
    const std::lock_guard guard(mutex_);
    const bool inPlace = way.kind == WritingWay::Kind::InPlace;
    if (inPlace && !isOpen(Role::Destination)) {
        Violation("the destination was announced as incomplete while it was not open");
    }
    // Writing in place is right exactly when no copy was planned, and the name announced must
    // match the plan, being empty for writing in place. A new file may be announced only for a
    // missing destination.
    if (inPlace != hidden_.empty() || way.hiddenCopy != hidden_ ||
        (way.kind == WritingWay::Kind::NewFile) !=
            (destinationKind_ == DestinationKind::Missing && !inPlace)) {
        Violation("the way of writing announced is not the one the file layer planned");
    }
    // The announcement has to come before the first change, so that the observer knows of the
    // destination before it can be incomplete.
    if (announced_ || destinationChanged_) {
        Violation("the destination was announced as incomplete twice or too late");
    }
    announced_ = true;
}

// The progress counts what passed through the file layer, and comes only while the
// destination is being written.
void ScriptedFileSystem::progressed(const ConversionProgress& progress) {
    const std::lock_guard guard(mutex_);
    if (!announced_ || released_) {
        Violation("progress was reported while the destination was not being written");
    }
    // The size reported is the one at opening, even if the source has grown or shrunk since; a
    // pipe has none and reports 0.
    if (progress.sourceBytesRead != served_.size() ||
        progress.sourceSize !=
            (files_[SourceFile].isRegular ? sourceSizeWhenOpened_.value_or(0) : 0)) {
        Violation("the progress differs from what was read of the source");
    }
    // A write on the writing thread may have been made and not yet counted.
    const bool changed = copyFile_ ? copyWritten_ : destinationChanged_;
    const std::size_t written =
        !changed ? 0
                 : (copyFile_ ? files_[*copyFile_].content.size() : destinationContent().size());
    // With a writing thread the report may lag behind, so it must just not exceed what was
    // written. With one thread it must match exactly once something has changed.
    if (writingThread_ ? progress.destinationBytesWritten > written
                       : changed && progress.destinationBytesWritten != written) {
        Violation("the progress differs from what was written to the destination");
    }
}

void ScriptedFileSystem::destinationReplacing() {
    const std::lock_guard guard(mutex_);
    if (!announced_ || released_ || replacing_) {
        Violation("the replacement was announced outside the writing, or twice");
    }
    // replaceWithNewCopy refuses to run until this is set, so the observer hears of the
    // replacement before it happens.
    replacing_ = true;
}

void ScriptedFileSystem::destinationReleased() {
    const std::lock_guard guard(mutex_);
    if (!announced_ || released_) {
        Violation("the destination was released without having been announced as incomplete");
    }
    // Covers the new copy as well, which must be closed by now. After the release, neither
    // progress nor a change of the destination is accepted.
    if (isOpen(Role::Destination)) {
        Violation("the destination was released while it was still open");
    }
    released_ = true;
}

}  // namespace foldwright::fuzzing
