// The destination replaced by a new copy once it is whole, through the real file layer: what
// the user had on it stays, links stay links, and what must be written in place still is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "conversion/RunConversion.h"
#include "conversion/files/posix/PosixFileSystem.h"
#include "tests/support/NamedCase.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RecordingMessageBoxService;
using testing::TemporaryFolder;

const std::string SourceText = "The quick brown fox jumps over the lazy dog\n";
const std::string Converted = testing::ReferenceWrap(SourceText, 10).output;
const std::string OldDestination = "an older save file\r\n";

struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// The names in the folder and its subfolders: a copy left behind would show here.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

constexpr posix::CopyNaming Namings[] = {posix::CopyNaming::UnnamedWherePossible,
                                         posix::CopyNaming::NamedAtOnce};

const char* NameOf(posix::CopyNaming naming) {
    return naming == posix::CopyNaming::NamedAtOnce ? "named at once" : "unnamed first";
}

class NewCopy : public ::testing::Test {
protected:
    ConversionOutcome Convert(const std::string& destinationPath,
                              posix::CopyNaming naming = posix::CopyNaming::UnnamedWherePossible) {
        PosixFileSystem files(naming);
        RecordingMessageBoxService service;
        const ConversionOutcome outcome = RunConversion({.source = source,
                                                         .destination = destinationPath,
                                                         .width = 10,
                                                         .narrowWidthConfirmed = true},
                                                        {.messageBox = service, .files = files})
                                              .outcome;
        shown = service.shown;
        return outcome;
    }

    TemporaryFolder folder;
    const std::string source = folder.write("source.txt", SourceText);
    const std::string destination = folder.file("destination.txt");
    std::vector<testing::ShownMessage> shown;
};

// A program that holds the old file open keeps it, as after an editor's save: the destination is
// a new file, with the old one's permissions, and nothing else is left beside it.
TEST_F(NewCopy, ReplacesAnExistingSaveFileByANewFileWithItsPermissions) {
    for (const posix::CopyNaming naming : Namings) {
        SCOPED_TRACE(NameOf(naming));
        folder.write("destination.txt", OldDestination);
        fs::permissions(destination,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        const ino_t before = StatusOf(destination).st_ino;
        const int held = ::open(destination.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        EXPECT_EQ(Convert(destination, naming), ConversionOutcome::Converted);
        const struct stat after = StatusOf(destination);
        EXPECT_NE(after.st_ino, before);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(ReadFile(destination), Converted);
        char old[64] = {};
        EXPECT_EQ(::read(held, old, sizeof old), static_cast<ssize_t>(OldDestination.size()));
        EXPECT_EQ(std::string(old), OldDestination);
        ::close(held);
        EXPECT_EQ(Names(folder.path()),
                  (std::vector<std::string>{"destination.txt", "source.txt"}));
    }
}

// A new save file gets the permissions that any new file gets there.
TEST_F(NewCopy, GivesANewSaveFileThePermissionsOfAnyNewFile) {
    const int plain =
        ::open(folder.file("plain.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(plain, 0);
    ::close(plain);
    for (const posix::CopyNaming naming : Namings) {
        SCOPED_TRACE(NameOf(naming));
        fs::remove(destination);
        EXPECT_EQ(Convert(destination, naming), ConversionOutcome::Converted);
        EXPECT_EQ(StatusOf(destination).st_mode, StatusOf(folder.file("plain.txt")).st_mode);
        EXPECT_EQ(ReadFile(destination), Converted);
    }
}

// The value of an extended attribute; none when the file has no such attribute.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) {
        EXPECT_EQ(errno, ENODATA) << name << " of " << path;
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(size));
    return value;
}

// setfacl(1), from Debian's acl package; false when it is missing or the file system has no ACLs.
bool SetAcl(const std::string& arguments) {
    return std::system(("setfacl " + arguments + " 2>/dev/null").c_str()) == 0;
}

constexpr const char* AccessAcl = "system.posix_acl_access";

TEST_F(NewCopy, KeepsTheExtendedAttributesTheAclAndThePermissionsOfTheSaveFile) {
    for (const posix::CopyNaming naming : Namings) {
        SCOPED_TRACE(NameOf(naming));
        folder.write("destination.txt", OldDestination);
        fs::permissions(destination,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (::setxattr(destination.c_str(), "user.note", "kept", 4, 0) != 0 ||
            !SetAcl("-m u:65534:r " + destination)) {
            GTEST_SKIP() << "no extended attributes or no setfacl here";
        }
        const std::optional<std::string> acl = Attribute(destination, AccessAcl);
        ASSERT_TRUE(acl.has_value());
        const mode_t mode = StatusOf(destination).st_mode;
        EXPECT_EQ(Convert(destination, naming), ConversionOutcome::Converted);
        EXPECT_EQ(ReadFile(destination), Converted);
        EXPECT_EQ(Attribute(destination, "user.note"), "kept");
        EXPECT_EQ(Attribute(destination, AccessAcl), acl);
        EXPECT_EQ(StatusOf(destination).st_mode, mode);
    }
}

// A new file takes the folder's default ACL; the save file it replaces had none, and has none
// after.
TEST_F(NewCopy, GivesNoAclToASaveFileThatHadNoneInAFolderWithADefaultAcl) {
    const fs::path shared = folder.path() / "shared";
    fs::create_directory(shared);
    const std::string saved = (shared / "saved.txt").string();
    folder.write("shared/saved.txt", OldDestination);
    if (!SetAcl("-d -m u:65534:rw " + shared.string())) {
        GTEST_SKIP() << "no ACLs or no setfacl here";
    }
    ASSERT_FALSE(Attribute(saved, AccessAcl).has_value());
    const mode_t mode = StatusOf(saved).st_mode;
    for (const posix::CopyNaming naming : Namings) {
        SCOPED_TRACE(NameOf(naming));
        EXPECT_EQ(Convert(saved, naming), ConversionOutcome::Converted);
        EXPECT_EQ(ReadFile(saved), Converted);
        EXPECT_FALSE(Attribute(saved, AccessAcl).has_value());
        EXPECT_EQ(StatusOf(saved).st_mode, mode);
    }
}

// A symbolic link (or a chain of them) as the save file: the file at its end is replaced, and
// the links stay; one that leads nowhere gets the file where it points, as before.
struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // name, what it points to
    const char* named;                                       // the save file as given
    const char* reached;                                     // the file that gets the text
    bool existed;                                            // it held older text before
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class Links : public NewCopy, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Links, KeepTheLinksAndReplaceTheFileAtTheirEnd) {
    const LinkCase& c = GetParam();
    fs::create_directory(folder.path() / "sub");
    if (c.existed) {
        folder.write(c.reached, OldDestination);
    }
    for (const auto& [name, target] : c.links) {
        fs::create_symlink(target, folder.path() / name);
    }
    EXPECT_EQ(Convert(folder.file(c.named)), ConversionOutcome::Converted);
    EXPECT_EQ(ReadFile(folder.path() / c.reached), Converted);
    for (const auto& [name, target] : c.links) {
        EXPECT_TRUE(fs::is_symlink(folder.path() / name)) << name;
        EXPECT_EQ(fs::read_symlink(folder.path() / name), target) << name;
    }
    EXPECT_EQ(Names(folder.path()).size(), 3 + c.links.size()) << "a copy was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, Links,
    ::testing::Values(
        LinkCase{"a_link", {{"link.txt", "sub/real.txt"}}, "link.txt", "sub/real.txt", true},
        LinkCase{"a_chain_of_links",
                 {{"first.txt", "sub/second.txt"}, {"sub/second.txt", "real.txt"}},
                 "first.txt",
                 "sub/real.txt",
                 true},
        LinkCase{"a_link_through_a_linked_folder",
                 {{"folder", "sub"}, {"sub/link.txt", "real.txt"}},
                 "folder/link.txt",
                 "sub/real.txt",
                 true},
        LinkCase{"a_link_that_leads_nowhere",
                 {{"link.txt", "sub/new.txt"}},
                 "link.txt",
                 "sub/new.txt",
                 false}),
    testing::NamedCase());

// Replacing a file with two names would part them: it is written where it stands, and both
// names show the new text.
TEST_F(NewCopy, WritesASaveFileWithASecondNameInPlace) {
    folder.write("destination.txt", OldDestination);
    const std::string second = folder.file("second.txt");
    fs::create_hard_link(destination, second);
    const ino_t before = StatusOf(destination).st_ino;
    EXPECT_EQ(Convert(destination), ConversionOutcome::Converted);
    EXPECT_EQ(StatusOf(destination).st_ino, before);
    EXPECT_EQ(ReadFile(destination), Converted);
    EXPECT_EQ(ReadFile(second), Converted);
}

}  // namespace
}  // namespace foldwright
