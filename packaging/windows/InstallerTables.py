"""What the installer's tables need beyond what wixl 0.101 writes, added to the built installer
with msitools: short names beside the long ones, the programs' file versions and language from
their version resources, and HKMU's number in the Registry table (wixl writes 4, which Windows
Installer does not know, for HKMU's -1).

Tables go out and back as msitools' text form (.idt): a line of column names, one of column
types, one of the table's name and keys, then a line per row, the fields parted by tabs.
"""

import pathlib
import re
import struct
import subprocess
import tempfile

# A name that Windows Installer takes as a short name needs no other: one to eight characters and
# an extension of up to three, none of them a blank, a dot or one that file names forbid.
FORBIDDEN = r'\\?|><:/*"+,;=\[\]. '
SHORT_PART = f"[^{FORBIDDEN}]"
SHORT_NAME = re.compile(rf"{SHORT_PART}{{1,8}}(\.{SHORT_PART}{{0,3}})?")
VERSION_KEY = "VS_VERSION_INFO\0".encode("utf-16-le")
VERSION_SIGNATURE = 0xFEEF04BD
TRANSLATION_KEY = "Translation\0".encode("utf-16-le")
HKMU = "-1"
WIXL_HKMU = "4"


class Table:
    def __init__(self, text):
        lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
        self.header = lines[:3]
        self.columns = lines[0].split("\t")
        self.rows = [dict(zip(self.columns, line.split("\t"))) for line in lines[3:]]

    def text(self):
        lines = self.header + ["\t".join(row.get(c, "") for c in self.columns) for row in self.rows]
        return "\r\n".join(lines) + "\r\n"


def export(msi, name):
    return Table(subprocess.run(["msiinfo", "export", str(msi), name], check=True,
                                capture_output=True, text=True).stdout)


def import_tables(msi, tables, prefix, environment):
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, table in tables.items():
            path = pathlib.Path(folder) / f"{name}.idt"
            path.write_bytes(table.text().encode("utf-8"))
            paths.append(str(path))
        for path in paths:
            subprocess.run(prefix + ["msibuild", str(msi), "-i", path], check=True,
                           env=environment)


def allowed(text):
    return re.sub(f"[{FORBIDDEN}]", "", text).upper()


def short_form(name, taken):
    """The short name that Windows would give `name` in a folder where the names `taken` are
    already used: the first six of its characters that a short name allows, ~ and the first free
    number, and the first three of its extension, in capitals."""
    stem, dot, extension = name.rpartition(".") if "." in name else (name, "", "")
    stem, extension = allowed(stem)[:6] or "_", allowed(extension)[:3]
    for number in range(1, 10):
        candidate = f"{stem}~{number}" + (f".{extension}" if extension else "")
        if candidate not in taken:
            return candidate
    raise ValueError(f"no free short name for {name}")


def with_short_form(name, taken):
    """`name` as Windows Installer wants it: itself when it is a short name, else SHORT|Long."""
    if SHORT_NAME.fullmatch(name):
        taken.add(name.upper())
        return name
    short = short_form(name, taken)
    taken.add(short)
    return f"{short}|{name}"


def file_version(program):
    """A program's file version, four numbers, and its language, as its version resource gives
    them: the fixed part's FILEVERSION and the first language of its Translation."""
    data = pathlib.Path(program).read_bytes()
    root = data.find(VERSION_KEY)
    key = data.find(TRANSLATION_KEY, max(root, 0))
    # Each value starts on the 32-bit boundary after its key.
    fixed = root + len(VERSION_KEY) + (-(root + len(VERSION_KEY)) % 4)
    if root < 0 or key < 0 or struct.unpack_from("<I", data, fixed)[0] != VERSION_SIGNATURE:
        raise ValueError(f"{program} has no version resource")
    most, least = struct.unpack_from("<II", data, fixed + 8)
    value = key + len(TRANSLATION_KEY)
    (language,) = struct.unpack_from("<H", data, value + (-value % 4))
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}", str(language)


def named_in_folders(directories, files, shortcuts, components):
    """Each table's names given their short forms, the names of one folder kept apart."""
    taken = {}
    for row in directories.rows:
        if row["Directory_Parent"] and row["DefaultDir"] != ".":
            folder = taken.setdefault(row["Directory_Parent"], set())
            row["DefaultDir"] = with_short_form(row["DefaultDir"], folder)
    folder_of = {row["Component"]: row["Directory_"] for row in components.rows}
    for row in files.rows:
        folder = taken.setdefault(folder_of[row["Component_"]], set())
        row["FileName"] = with_short_form(row["FileName"], folder)
    for row in shortcuts.rows:
        folder = taken.setdefault(row["Directory_"], set())
        row["Name"] = with_short_form(row["Name"], folder)


def complete(msi, staging, prefix, environment):
    """Adds to the installer `msi`, built by wixl from the files in `staging`, what wixl left
    out; msibuild runs after the command `prefix` (the frozen clock) in `environment`."""
    tables = {name: export(msi, name)
              for name in ("Directory", "File", "Shortcut", "Component", "Registry")}
    named_in_folders(tables["Directory"], tables["File"], tables["Shortcut"], tables["Component"])
    for row in tables["File"].rows:
        long_name = row["FileName"].split("|")[-1]
        if long_name.lower().endswith(".exe"):
            row["Version"], row["Language"] = file_version(pathlib.Path(staging) / long_name)
    for row in tables["Registry"].rows:
        if row["Root"] == WIXL_HKMU:
            row["Root"] = HKMU
    del tables["Component"]
    import_tables(msi, tables, prefix, environment)
