// The resources of Foldwright.exe itself: the version and the icon, read from the built file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

namespace foldwright {
namespace {

// Checks the built program's embedded resources byte by byte, without running it. The fixture maps
// the file as data before each test and hands out copies of resources by type and id. The version
// test parses its copy into a recursive tree of nodes and compares keys and values in stored
// order. The two icon tests read a group directory first, then follow the ids in its entries to
// the images and decode their pixels through small views that know the bitmap layout. Word and
// Dword underlie this parsing; they read little-endian numbers and throw past the end of the
// bytes.
class ProgramFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Mapped as data, the program's entry point does not run and its imports are not resolved,
        // yet the resource functions accept the handle. The path macro must be a string literal,
        // since it is joined to the drive prefix at compile time.
        module_ = LoadLibraryExW(L"Z:" FOLDWRIGHT_PROGRAM_PATH, nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << GetLastError();
    }
    void TearDown() override { FreeLibrary(module_); }

    // Returns an empty vector when the resource is absent, so callers check the size before they
    // index. FindResourceW takes the id before the type, the reverse of the parameters here.
    std::vector<std::uint8_t> resource(WORD type, WORD id) const {
        HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
        if (found == nullptr) {
            return {};
        }
        const auto* data =
            static_cast<const std::uint8_t*>(LockResource(LoadResource(module_, found)));
        // The copy stays valid after TearDown unloads the module; the locked pointer would not.
        return {data, data + SizeofResource(module_, found)};
    }

    HMODULE module_ = nullptr;
};

// Low byte first: 0x09, 0x04 gives 0x0409. Either byte out of range throws std::out_of_range,
// which fails the test instead of reading stray memory.
std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

std::uint32_t Dword(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // The high word is widened before the shift; left as a promoted int, a word of 0x8000 or more
    // would be shifted into the sign bit.
    return Word(bytes, at) | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

// One node of the version tree: its key, its value's bytes, whether the value is text, and its
// children.
struct VersionNode {
    std::wstring key;
    // Raw bytes, for text too; TextOf turns them into characters.
    std::vector<std::uint8_t> value;
    bool text = false;
    std::vector<VersionNode> children;
};

// Rounds up to a multiple of four and leaves multiples alone: 38 becomes 40, 92 stays 92.
std::size_t Aligned(std::size_t at) {
    return (at + 3) & ~std::size_t{3};
}

// Reads the node at `at`, an offset from the start of the whole resource, and its children by
// recursion. Keeping offsets absolute lets Aligned work the same at each depth. Three words lead:
// total length, value length and type; then come the zero-terminated key, the value and the
// children, each starting on a four-byte boundary.
VersionNode ReadNode(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    const std::size_t end = at + Word(bytes, at);
    const std::size_t valueLength = Word(bytes, at + 2);
    VersionNode node;
    node.text = Word(bytes, at + 4) == 1;
    std::size_t p = at + 6;
    for (; Word(bytes, p) != 0; p += 2) {
        node.key += static_cast<wchar_t>(Word(bytes, p));
    }
    // Steps over the key's terminator, then the padding. For the root, 15 characters end at 36,
    // the terminator at 38, and the value starts at 40.
    p = Aligned(p + 2);
    // A text value's length counts 16-bit characters, a binary one's counts bytes: a text length
    // of 5 covers ten bytes.
    const std::size_t valueBytes = node.text ? valueLength * 2 : valueLength;
    node.value.assign(bytes.begin() + static_cast<std::ptrdiff_t>(p),
                      bytes.begin() + static_cast<std::ptrdiff_t>(p + valueBytes));
    // A child's stored length leaves out the padding behind it, so the step to its sibling is
    // aligned again. A node without children starts at or past `end` and skips the loop.
    for (p = Aligned(p + valueBytes); p < end; p = Aligned(p + Word(bytes, p))) {
        node.children.push_back(ReadNode(bytes, p));
    }
    return node;
}

std::wstring TextOf(const VersionNode& node) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < node.value.size(); i += 2) {
        text += static_cast<wchar_t>(Word(node.value, i));
    }
    // Drops the terminator and any further trailing zeros, so that the comparison does not depend
    // on how many the value's length counts.
    while (!text.empty() && text.back() == L'\0') {
        text.pop_back();
    }
    return text;
}

TEST_F(ProgramFile, HoldsTheVersionOfTheDesignAndWhatWindowsShows) {
    const std::vector<std::uint8_t> bytes = resource(16, 1);
    ASSERT_FALSE(bytes.empty());
    const VersionNode root = ReadNode(bytes, 0);
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    // Must hold before the copy below, which reads exactly this many bytes.
    ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, root.value.data(), sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDU);
    // Major number in the high word, minor in the low: 1 and 0.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000U);
    EXPECT_EQ(fixed.dwFileVersionLS, 0U);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000U);
    EXPECT_EQ(fixed.dwProductVersionLS, 0U);
    EXPECT_EQ(fixed.dwFileFlags, 0U);
    EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));

    // Fatal, because both children are indexed below; their order is part of the check.
    ASSERT_EQ(root.children.size(), 2U);
    const VersionNode& strings = root.children[0];
    EXPECT_EQ(strings.key, L"StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1U);
    EXPECT_EQ(strings.children[0].key, L"040904B0");
    // A vector of pairs rather than a map, so that order and duplicates count in the comparison.
    std::vector<std::pair<std::wstring, std::wstring>> table;
    for (const VersionNode& entry : strings.children[0].children) {
        EXPECT_TRUE(entry.text) << entry.key;
        table.emplace_back(entry.key, TextOf(entry));
    }
    EXPECT_EQ(table, (std::vector<std::pair<std::wstring, std::wstring>>{
                         {L"ProductName", L"Foldwright"},
                         {L"FileVersion", L"1.00"},
                         {L"ProductVersion", L"1.00"},
                         {L"InternalName", L"Foldwright"},
                         {L"OriginalFilename", L"Foldwright.exe"},
                         {L"FileDescription", L"Foldwright"},
                         {L"CompanyName", L"The Foldwright authors"},
                         {L"LegalCopyright", L"Copyright (c) 2026 The Foldwright authors"}}))
        << "the design's five entries first, as they were, then what Windows shows";

    const VersionNode& variables = root.children[1];
    EXPECT_EQ(variables.key, L"VarFileInfo");
    ASSERT_EQ(variables.children.size(), 1U);
    EXPECT_EQ(variables.children[0].key, L"Translation");
    // The same language and code page as the string table's key 040904B0, here as two
    // little-endian words: 0x0409 and 0x04B0.
    EXPECT_EQ(variables.children[0].value, (std::vector<std::uint8_t>{0x09, 0x04, 0xB0, 0x04}));
}

// The 16 colours of the standard palette, as a bitmap stores them: blue, green, red and a zero
// byte, which read as one little-endian number give 0x00RRGGBB.
const std::uint32_t StandardPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// A 16-colour icon image: a 40-byte header, 64 bytes of palette, the colour rows, then the rows of
// the one-bit mask. `size` is the side in pixels and must match the bytes, as the offsets are
// computed from it.
struct IconImage {
    int size;
    std::vector<std::uint8_t> bytes;

    // Four bits per pixel, padded to whole 32-bit units: 16 bytes for 32 pixels, 8 for 16.
    std::size_t colourRow() const { return static_cast<std::size_t>((size * 4 + 31) / 32 * 4); }
    // One bit per pixel with the same padding, so 16 pixels take 4 bytes as 32 do.
    std::size_t maskRow() const { return static_cast<std::size_t>((size + 31) / 32 * 4); }
    // The palette index of a pixel, counted from the top left; rows are stored bottom up.
    int index(int x, int y) const {
        const std::size_t row = static_cast<std::size_t>(size - 1 - y);
        const std::uint8_t pair =
            bytes.at(40 + 64 + row * colourRow() + static_cast<std::size_t>(x / 2));
        // Two pixels share a byte, the left one in the high half.
        return x % 2 == 0 ? pair >> 4 : pair & 15;
    }
    bool transparent(int x, int y) const {
        const std::size_t row = static_cast<std::size_t>(size - 1 - y);
        // The mask follows all colour rows: at 32 pixels it starts at 104 + 16 * 32 = 616. Within
        // a byte the leftmost pixel is the highest bit.
        const std::size_t at = 40 + 64 + colourRow() * static_cast<std::size_t>(size) +
                               row * maskRow() + static_cast<std::size_t>(x / 8);
        return (bytes.at(at) >> (7 - x % 8) & 1) != 0;
    }
};

TEST_F(ProgramFile, IconGroupOneHoldsTheTwoSixteenColourImagesFirst) {
    const std::vector<std::uint8_t> group = resource(14, 1);
    // A 6-byte header and seven entries of 14 bytes. Fatal, since the entries are then indexed
    // without bounds checks.
    ASSERT_EQ(group.size(), 6U + 7 * 14);
    EXPECT_EQ(Word(group, 0), 0);
    EXPECT_EQ(Word(group, 2), 1);
    EXPECT_EQ(Word(group, 4), 7);
    const int sizes[] = {32, 16};
    const WORD ids[] = {30001, 30002};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t entry = 6 + 14 * i;
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(group[entry], sizes[i]);
        EXPECT_EQ(group[entry + 1], sizes[i]);
        EXPECT_EQ(group[entry + 2], 16);
        EXPECT_EQ(Word(group, entry + 4), 1);
        EXPECT_EQ(Word(group, entry + 6), 4);
        EXPECT_EQ(Word(group, entry + 12), ids[i]);

        const IconImage image{sizes[i], resource(3, ids[i])};
        ASSERT_EQ(Dword(group, entry + 8), image.bytes.size());
        // 744 bytes for the 32-pixel image, 296 for the 16-pixel one.
        ASSERT_EQ(
            image.bytes.size(),
            40 + 64 + (image.colourRow() + image.maskRow()) * static_cast<std::size_t>(sizes[i]));
        EXPECT_EQ(Dword(image.bytes, 0), 40U);
        EXPECT_EQ(static_cast<int>(Dword(image.bytes, 4)), sizes[i]);
        // The header's height counts the colour rows and the mask rows together, 64 for 32 pixels.
        EXPECT_EQ(static_cast<int>(Dword(image.bytes, 8)), 2 * sizes[i]) << "image and mask";
        EXPECT_EQ(Word(image.bytes, 12), 1);
        EXPECT_EQ(Word(image.bytes, 14), 4);
        for (std::size_t c = 0; c < 16; ++c) {
            EXPECT_EQ(Dword(image.bytes, 40 + 4 * c), StandardPalette[c]) << "colour " << c;
        }
        // Transparent corners, every drawn pixel opaque.
        EXPECT_TRUE(image.transparent(0, 0));
        EXPECT_TRUE(image.transparent(sizes[i] - 1, sizes[i] - 1));
        for (int y = 0; y < sizes[i]; ++y) {
            for (int x = 0; x < sizes[i]; ++x) {
                if (image.transparent(x, y)) {
                    // Drawing an icon combines the colour with the background by XOR where the
                    // mask is set, so anything but black there would alter what lies behind.
                    EXPECT_EQ(image.index(x, y), 0) << x << "," << y;
                }
            }
        }
    }
    // The pencil: black point at the lower left, yellow body, grey eraser at the upper right.
    const IconImage large{32, resource(3, 30001)};
    EXPECT_EQ(large.index(3, 28), 0);
    // Index 0 alone does not prove a black point, as transparent pixels hold 0 too.
    EXPECT_FALSE(large.transparent(3, 28));
    // Entry 11 of StandardPalette is 0xFFFF00, and entry 8 below is 0x808080.
    EXPECT_EQ(large.index(14, 16), 11);
    EXPECT_EQ(large.index(25, 6), 8);
}

// One image of 32 bits per pixel: blue, green, red and alpha, rows from the bottom up.
struct AlphaImage {
    int size;
    std::vector<std::uint8_t> bytes;

    // Channel 0 is blue, 3 is alpha. No palette follows the header, and four-byte pixels need no
    // row padding: at size 16, the alpha of (0, 0) lies at 40 + 15 * 16 * 4 + 3 = 1003.
    std::uint8_t channel(int x, int y, int c) const {
        const std::size_t row = static_cast<std::size_t>(size - 1 - y);
        return bytes.at(40 +
                        (row * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 +
                        static_cast<std::size_t>(c));
    }
};

// The images that today's screens pick, rendered from the drawing: 32-bit with alpha at 16, 24,
// 32 and 48 pixels, and a PNG image of 256 pixels that Windows can load.
TEST_F(ProgramFile, IconGroupOneAddsAlphaImagesUpTo256Pixels) {
    const std::vector<std::uint8_t> group = resource(14, 1);
    ASSERT_EQ(group.size(), 6U + 7 * 14);
    const int sizes[] = {16, 24, 32, 48, 256};
    for (std::size_t i = 0; i < 5; ++i) {
        // Skips the two 16-colour entries; the last of the five starts at 6 + 14 * 6 = 90.
        const std::size_t entry = 6 + 14 * (2 + i);
        const WORD id = static_cast<WORD>(30003 + i);
        SCOPED_TRACE(id);
        // The directory keeps a side in one byte, where 256 is written as 0; smaller sizes pass
        // through the remainder unchanged.
        EXPECT_EQ(group[entry], sizes[i] % 256);
        EXPECT_EQ(group[entry + 1], sizes[i] % 256);
        EXPECT_EQ(group[entry + 2], 0) << "no palette";
        EXPECT_EQ(Word(group, entry + 6), 32);
        EXPECT_EQ(Word(group, entry + 12), id);
        const std::vector<std::uint8_t> bytes = resource(3, id);
        ASSERT_EQ(Dword(group, entry + 8), bytes.size());
        if (sizes[i] == 256) {
            const std::vector<std::uint8_t> signature = {0x89, 'P',  'N',  'G',
                                                         '\r', '\n', 0x1A, '\n'};
            ASSERT_GE(bytes.size(), 24U);
            EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
            // A PNG has no bitmap header, so the checks below do not apply to it.
            continue;
        }
        const AlphaImage image{sizes[i], bytes};
        EXPECT_EQ(Dword(bytes, 0), 40U);
        EXPECT_EQ(static_cast<int>(Dword(bytes, 4)), sizes[i]);
        EXPECT_EQ(Word(bytes, 14), 32);
        // Clear corners, and the yellow body of the pencil, opaque, in the middle.
        EXPECT_EQ(image.channel(0, 0, 3), 0);
        EXPECT_EQ(image.channel(sizes[i] - 1, 0, 3), 0);
        const int middle = sizes[i] / 2;
        EXPECT_EQ(image.channel(middle, middle, 3), 255);
        // Yellow means red and green both well above blue; the margin leaves room for the exact
        // shade.
        EXPECT_GT(image.channel(middle, middle, 2), image.channel(middle, middle, 0) + 100);
        EXPECT_GT(image.channel(middle, middle, 1), image.channel(middle, middle, 0) + 100);
    }
    // Windows reads the largest image as it reads the others.
    HICON icon = static_cast<HICON>(
        LoadImageW(module_, MAKEINTRESOURCEW(1), IMAGE_ICON, 256, 256, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr) << GetLastError();
    ICONINFO information{};
    ASSERT_TRUE(GetIconInfo(icon, &information));
    BITMAP colour{};
    GetObjectW(information.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 256);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    // GetIconInfo creates both bitmaps for the caller, so they are deleted apart from the icon
    // itself.
    DeleteObject(information.hbmColor);
    DeleteObject(information.hbmMask);
    DestroyIcon(icon);
}

}  // namespace
}  // namespace foldwright
