// What both programs tell Windows about themselves, read from the built files: a manifest that
// runs them as the invoker, never virtualised, on every Windows from 7 to 11, each its own
// version resource of the one product, and one icon.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

struct Program {
    const wchar_t* path;
    // Also the stem of the expected OriginalFilename: "foldwright-cli" must come with
    // "foldwright-cli.exe".
    const wchar_t* internalName;
    const wchar_t* description;
};

// Both macros must expand to string literals, since the compiler joins them to the prefix; the
// wide prefix makes the whole path wide.
const Program Programs[] = {
    {L"Z:" FOLDWRIGHT_PROGRAM_PATH, L"Foldwright", L"Foldwright"},
    {L"Z:" FOLDWRIGHT_CLI_PATH, L"foldwright-cli", L"Foldwright command-line converter"},
};

// Returns an empty string both when the file cannot be loaded and when it holds no such resource,
// so callers must check for empty before searching the text.
std::string Manifest(const wchar_t* path) {
    // Loading as a data file maps the program without running any of its code, which is all that
    // reading resources needs.
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return {};
    }
    std::string text;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        // Resource data carries no terminating NUL that could be relied on, so the size is passed.
        // The copy has to be made before FreeLibrary, which ends the mapping that data points
        // into.
        text.assign(data, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

// Failures come back as bracketed text that equals none of the expected values, so a missing
// resource or string fails the comparison and shows in its message.
std::wstring VersionString(const wchar_t* path, const wchar_t* name) {
    DWORD ignored = 0;
    // The size is 0 when the file has no version information or cannot be read, which leaves the
    // block empty.
    std::vector<char> block(GetFileVersionInfoSizeW(path, &ignored));
    if (block.empty() ||
        !GetFileVersionInfoW(path, 0, static_cast<DWORD>(block.size()), block.data())) {
        return L"(no version resource)";
    }
    void* value = nullptr;
    UINT length = 0;
    // Only this one string table is looked in; a string stored under another language or code page
    // gives "(none)".
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) {
        return L"(none)";
    }
    // The value points into block, so it is copied into the returned string before block is
    // destroyed.
    return static_cast<const wchar_t*>(value);
}

TEST(ProgramResources, EachManifestRunsAsTheInvokerOnWindows7To11) {
    for (const Program& program : Programs) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(program.path)));
        const std::string manifest = Manifest(program.path);
        ASSERT_FALSE(manifest.empty());
        // This is a search for exact text: other spacing or another attribute order in the
        // manifest fails, even where the XML would mean the same.
        EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"),
                  std::string::npos);
        for (const char* windows : {"35138b9a-5d96-4fbd-8e2d-a2440225f93a",     // 7
                                    "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",     // 8
                                    "1f676c76-80e1-4239-95bb-83d0f6d0da78",     // 8.1
                                    "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {  // 10 and 11
            EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"{") + windows + "}\"/>"),
                      std::string::npos)
                << windows;
        }
    }
}

TEST(ProgramResources, EachHasItsOwnNamesInTheProductsVersion) {
    for (const Program& program : Programs) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(program.path)));
        EXPECT_EQ(VersionString(program.path, L"ProductName"), L"Foldwright");
        EXPECT_EQ(VersionString(program.path, L"FileVersion"), L"1.00");
        EXPECT_EQ(VersionString(program.path, L"ProductVersion"), L"1.00");
        EXPECT_EQ(VersionString(program.path, L"InternalName"), program.internalName);
        EXPECT_EQ(VersionString(program.path, L"OriginalFilename"),
                  std::wstring(program.internalName) + L".exe");
    }
}

// What Properties, Task Manager and "Open with" show beside the file name: what the program is,
// and the authors and copyright as LICENSE names them.
TEST(ProgramResources, EachSaysWhatItIsWhoMakesItAndItsCopyright) {
    for (const Program& program : Programs) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(program.path)));
        EXPECT_EQ(VersionString(program.path, L"FileDescription"), program.description);
        EXPECT_EQ(VersionString(program.path, L"CompanyName"), L"The Foldwright authors");
        EXPECT_EQ(VersionString(program.path, L"LegalCopyright"),
                  L"Copyright (c) 2026 The Foldwright authors");
    }
}

// The command-line converter shows the window's icon: the same group, the same images.
TEST(ProgramResources, BothCarryTheSameProgramIcon) {
    std::vector<std::string> groups;
    for (const Program& program : Programs) {
        HMODULE module = LoadLibraryExW(program.path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        std::string group;
        if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14))) {
            const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
            group.assign(data, SizeofResource(module, found));
            // The images are appended to the group's own data, so the final comparison covers the
            // pictures as well as the directory that lists them.
            for (WORD id = 30001; id <= 30007; ++id) {
                HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));
                ASSERT_NE(image, nullptr) << id;
                const auto* bytes =
                    static_cast<const char*>(LockResource(LoadResource(module, image)));
                group.append(bytes, SizeofResource(module, image));
            }
        }
        FreeLibrary(module);
        groups.push_back(group);
    }
    // Two programs without an icon group would both give empty strings and compare equal, so the
    // first must be shown to hold something.
    ASSERT_FALSE(groups[0].empty());
    EXPECT_EQ(groups[0], groups[1]);
}

}  // namespace
