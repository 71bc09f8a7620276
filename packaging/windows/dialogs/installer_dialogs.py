"""The installer's dialogs as rows of the Windows Installer's user-interface tables.

wixl writes no dialogs, so they are written here as plain rows and added to its package by
apply-dialogs. A double-clicked package shows: Welcome, then the folder and whom it is for
(the user alone or everyone), Ready, the progress and Finished; an installed one shows the
choice of repair or removal instead. The other dialogs are the ones the installer itself asks
for: the error dialog, files in use (with and without the Restart Manager), the confirmation of
Cancel, and the ends after a failure and after Cancel. /qn and /passive run no dialog of these:
they skip the InstallUISequence.

Coordinates are installer units (a twelfth of the dialog font's height across, an eighth down),
the units of every table here.
"""

# The dialog font: Windows' own since XP, and one of Wine's.
FONT = "Tahoma"
WIDTH, HEIGHT = 370, 270
BUTTON_WIDTH, BUTTON_HEIGHT, BUTTON_Y = 56, 17, 243
PRODUCT = "Foldwright [ProductVersion]"
TITLE = f"{PRODUCT} Setup"

# Dialog attributes.
VISIBLE, MODAL, MINIMIZE, KEEP_MODELESS, ERROR_DIALOG = 1, 2, 4, 16, 65536
# Control attributes.
SHOWN, ENABLED, SUNKEN, TRANSPARENT, NO_PREFIX, PROGRESS95 = 1, 2, 4, 0x10000, 0x20000, 0x10000
# The shield of Windows' consent prompt on a button.
ELEVATION_SHIELD = 0x800000
ACTIVE = SHOWN | ENABLED

# The scope's radio buttons and the two folders each offers; ALLUSERS and MSIINSTALLPERUSER
# follow the choice when Next is pressed.
SCOPE = "FW_SCOPE"
FOR_ME, FOR_EVERYONE = "user", "machine"
USER_FOLDER, MACHINE_FOLDER = "FW_USERFOLDER", "FW_MACHINEFOLDER"
# What the last dialog says was done: Repair and Remove change it.
DONE = "FW_DONE"
RESTART_CHOICE = "FW_RMOPTION"


def dialog(name, title, first, default, cancel, attributes=VISIBLE | MODAL, size=(WIDTH, HEIGHT)):
    return {"Dialog": name, "HCentering": 50, "VCentering": 50, "Width": size[0],
            "Height": size[1], "Attributes": attributes, "Title": title,
            "Control_First": first, "Control_Default": default, "Control_Cancel": cancel}


def control(kind, name, x, y, width, height, attributes=ACTIVE, text=None, prop=None):
    return {"Control": name, "Type": kind, "X": x, "Y": y, "Width": width, "Height": height,
            "Attributes": attributes, "Property": prop, "Text": text, "Help": None}


def text(name, x, y, width, height, words, font="Fw_Normal"):
    # Enabled: a disabled text is drawn grey.
    return control("Text", name, x, y, width, height, ACTIVE | TRANSPARENT | NO_PREFIX,
                   f"{{\\{font}}}{words}")


def button(name, x, words, enabled=True, y=BUTTON_Y):
    return control("PushButton", name, x, y, BUTTON_WIDTH, BUTTON_HEIGHT,
                   ACTIVE if enabled else SHOWN, words)


def frame(heading, words, words_height=60):
    """The heading, the lines above and below the content and the body text of a page."""
    return [text("Heading", 15, 12, 340, 24, heading, "Fw_Title"),
            control("Line", "TopLine", 0, 42, WIDTH, 0, SHOWN),
            text("Body", 15, 52, 340, words_height, words),
            control("Line", "BottomLine", 0, 234, WIDTH, 0, SHOWN)]


# The buttons of a page at the dialog's bottom, right to left: Cancel, Next, Back.
def back(enabled=True):
    return button("Back", 180, "&Back", enabled)


def forward(words="&Next >"):
    return button("Next", 236, words)


def cancel_button(enabled=True):
    return button("Cancel", 304, "Cancel", enabled)


def event(control_name, name, argument, condition="1"):
    return (control_name, name, argument, condition)


def ask_before_cancelling():
    return event("Cancel", "SpawnDialog", "CancelDlg")


WELCOME = {
    "dialog": dialog("WelcomeDlg", TITLE, "Next", "Next", "Cancel"),
    "controls": frame(f"Welcome to {PRODUCT}",
                      "Foldwright wraps the long lines of a text file at blanks.\r\n\r\n"
                      "This installs it on your computer: the window, the command-line "
                      "converter and their documents, with an entry in the Start menu.\r\n\r\n"
                      "Click Next to continue, or Cancel to leave without installing.", 80)
                + [back(False), forward(), cancel_button()],
    "events": [event("Next", "NewDialog", "FolderDlg"), ask_before_cancelling()],
}

FOLDER = {
    "dialog": dialog("FolderDlg", TITLE, "Scope", "Next", "Cancel"),
    "controls": frame("Where and for whom",
                      "Install Foldwright for:", 12)
                + [control("RadioButtonGroup", "Scope", 25, 68, 320, 52, ACTIVE, None, SCOPE),
                   text("FolderLabel", 15, 130, 340, 12, "&Folder:"),
                   control("Edit", "UserFolder", 15, 144, 340, 18, ACTIVE | SUNKEN, "{255}",
                           USER_FOLDER),
                   control("Edit", "MachineFolder", 15, 144, 340, 18, ACTIVE | SUNKEN, "{255}",
                           MACHINE_FOLDER),
                   text("FolderNote", 15, 168, 340, 40,
                        "Foldwright goes into this folder; the Start menu entry is made for "
                        "you alone or for everyone, as chosen above."),
                   back(), forward(), cancel_button()],
    "events": [event("Back", "NewDialog", "WelcomeDlg"),
               # Whom it is for decides the folders of the Start menu and the registry's root
               # (HKCU or HKLM) when the installation runs.
               event("Next", "[ALLUSERS]", "2"),
               event("Next", "[MSIINSTALLPERUSER]", "1", f'{SCOPE}="{FOR_ME}"'),
               event("Next", "[MSIINSTALLPERUSER]", "{}", f'{SCOPE}="{FOR_EVERYONE}"'),
               event("Next", "[INSTALLFOLDER]", f"[{USER_FOLDER}]", f'{SCOPE}="{FOR_ME}"'),
               event("Next", "[INSTALLFOLDER]", f"[{MACHINE_FOLDER}]", f'{SCOPE}="{FOR_EVERYONE}"'),
               # The folder's property alone changes no target path once costing is done.
               event("Next", "SetTargetPath", "INSTALLFOLDER"),
               event("Next", "NewDialog", "ReadyDlg"),
               ask_before_cancelling()],
    "conditions": [("UserFolder", "Show", f'{SCOPE}="{FOR_ME}"'),
                   ("UserFolder", "Hide", f'{SCOPE}<>"{FOR_ME}"'),
                   ("MachineFolder", "Show", f'{SCOPE}="{FOR_EVERYONE}"'),
                   ("MachineFolder", "Hide", f'{SCOPE}<>"{FOR_EVERYONE}"')],
    "radio": [(SCOPE, FOR_ME, 0, "&Only for me ([LogonUser]): no administrator's consent needed"),
              (SCOPE, FOR_EVERYONE, 26,
               "For &everyone who uses this computer: needs an administrator's consent")],
}

READY = {
    "dialog": dialog("ReadyDlg", TITLE, "Next", "Next", "Cancel"),
    "controls": frame(f"Ready to install {PRODUCT}",
                      "Foldwright will be installed in:\r\n[INSTALLFOLDER]", 36)
                + [text("ForMe", 15, 92, 340, 24,
                        "It will be yours alone, with its entry in your own Start menu."),
                   text("ForEveryone", 15, 92, 340, 24,
                        "It will be for everyone who uses this computer, with an entry in "
                        "everyone's Start menu."),
                   text("Click", 15, 122, 340, 24,
                        "Click Install to begin, Back to change the folder, or Cancel to leave "
                        "without installing."),
                   back(), forward("&Install"),
                   # For everyone, Install bears the shield: Windows asks for consent then.
                   control("PushButton", "InstallForEveryone", 236, BUTTON_Y, BUTTON_WIDTH,
                           BUTTON_HEIGHT, ACTIVE | ELEVATION_SHIELD, "&Install"),
                   cancel_button()],
    "events": [event("Back", "NewDialog", "FolderDlg"),
               event("Next", "EndDialog", "Return"),
               event("InstallForEveryone", "EndDialog", "Return"),
               ask_before_cancelling()],
    "conditions": [("ForMe", "Hide", f'{SCOPE}<>"{FOR_ME}"'),
                   ("ForEveryone", "Hide", f'{SCOPE}<>"{FOR_EVERYONE}"'),
                   ("Next", "Hide", f'{SCOPE}="{FOR_EVERYONE}"'),
                   ("InstallForEveryone", "Hide", f'{SCOPE}<>"{FOR_EVERYONE}"'),
                   ("InstallForEveryone", "Default", f'{SCOPE}="{FOR_EVERYONE}"')],
}

MAINTENANCE = {
    "dialog": dialog("MaintenanceDlg", TITLE, "Repair", "Repair", "Cancel"),
    "controls": frame(f"{PRODUCT} is installed",
                      "Repair puts back the files, the Start menu entry and the registry "
                      "entries of Foldwright as they were installed.\r\n\r\n"
                      "Remove takes Foldwright off this computer; the files you converted stay.",
                      60)
                + [button("Repair", 15, "&Repair", y=124), button("Remove", 15, "Re&move", y=150),
                   back(False), button("Next", 236, "&Next >", False), cancel_button()],
    "events": [event("Repair", "[FW_DONE]", "repaired"),
               event("Repair", "ReinstallMode", "ecmus"),
               event("Repair", "Reinstall", "ALL"),
               event("Repair", "EndDialog", "Return"),
               event("Remove", "[FW_DONE]", "removed"),
               event("Remove", "Remove", "ALL"),
               event("Remove", "EndDialog", "Return"),
               ask_before_cancelling()],
}

PROGRESS = {
    "dialog": dialog("ProgressDlg", TITLE, "Cancel", "Cancel", "Cancel", VISIBLE | MINIMIZE),
    "controls": frame(f"Working on {PRODUCT}",
                      "Please wait while Setup puts Foldwright's files in place, or takes them "
                      "away.", 24)
                + [text("ActionText", 15, 100, 340, 12, ""),
                   control("ProgressBar", "ProgressBar", 15, 116, 340, 12, SHOWN | PROGRESS95,
                           "Progress done"),
                   back(False), button("Next", 236, "&Next >", False), cancel_button()],
    "events": [ask_before_cancelling()],
    # The installer sends these while the execution runs.
    "mappings": [("ActionText", "ActionText", "Text"), ("ProgressBar", "SetProgress", "Progress")],
}


def ending(name, heading, words, argument, extra=()):
    """A last page: one Finish button that ends the installation with `argument`."""
    return {
        "dialog": dialog(name, TITLE, "Finish", "Finish", "Finish"),
        "controls": frame(heading, words, 60) + list(extra)
                    + [back(False), button("Finish", 236, "&Finish"), cancel_button(False)],
        "events": [event("Finish", "EndDialog", argument)],
    }


EXIT = ending("ExitDlg", f"{PRODUCT} is [FW_DONE]", "Click Finish to close Setup.", "Return",
              [text("StartHint", 15, 80, 340, 24,
                    "Start Foldwright from the Start menu: Foldwright.")])
EXIT["conditions"] = [("StartHint", "Hide", f'{DONE}="removed"')]
# Cancelled or failed, the installer undoes what it had begun: the computer is as before.
USER_EXIT = ending("UserExitDlg", "Setup was cancelled",
                   "Nothing on this computer was changed.\r\n\r\n"
                   "Run Setup again to install, repair or remove Foldwright.", "Exit")
FATAL_ERROR = ending("FatalErrorDlg", "Setup ended because of an error",
                     "What Setup had begun was undone: nothing on this computer was changed."
                     "\r\n\r\nRun Setup again; if it fails again, run it from a command prompt "
                     "with /l*v setup.log and look for the first error in that file.", "Exit")

CANCEL = {
    "dialog": dialog("CancelDlg", TITLE, "No", "No", "No", size=(260, 85)),
    "controls": [text("Text", 15, 15, 230, 30, "Do you want to stop Setup? Nothing on this "
                      "computer will be changed."),
                 button("Yes", 72, "&Yes", y=57), button("No", 132, "&No", y=57)],
    "events": [event("Yes", "EndDialog", "Exit"), event("No", "EndDialog", "Return")],
}

# The installer's message boxes: it shows the buttons that a message asks for, where it wants
# them across, and hides the others; every button has the same size and height.
ERROR_BUTTONS = [("A", "&Abort", "ErrorAbort"), ("C", "&Cancel", "ErrorCancel"),
                 ("I", "&Ignore", "ErrorIgnore"), ("N", "&No", "ErrorNo"), ("O", "&OK", "ErrorOk"),
                 ("R", "&Retry", "ErrorRetry"), ("Y", "&Yes", "ErrorYes")]
ERROR = {
    "dialog": dialog("ErrorDlg", TITLE, "ErrorText", "O", "C",
                     VISIBLE | MODAL | ERROR_DIALOG, (270, 105)),
    "controls": [text("ErrorText", 15, 15, 240, 50, "")]
                + [button(name, 100, words, y=78) for name, words, _ in ERROR_BUTTONS],
    "events": [event(name, "EndDialog", argument) for name, _, argument in ERROR_BUTTONS],
}


def files_in_use(name, words, extra, buttons, events):
    return {
        "dialog": dialog(name, TITLE, "List", buttons[0][0], "Exit" if name == "FilesInUse"
                         else "Cancel", VISIBLE | MODAL | KEEP_MODELESS),
        "controls": [text("Heading", 15, 12, 340, 24, "Files in use", "Fw_Title"),
                     control("Line", "TopLine", 0, 42, WIDTH, 0, SHOWN),
                     text("Body", 15, 52, 340, 24, words),
                     control("ListBox", "List", 15, 80, 340, 100, ACTIVE | SUNKEN, None,
                             "FileInUseProcess")]
                    + list(extra) + [control("Line", "BottomLine", 0, 234, WIDTH, 0, SHOWN)]
                    + [button(control_name, x, label) for control_name, x, label in buttons],
        "events": events,
    }


FILES_IN_USE = files_in_use(
    "FilesInUse", "These programs hold files that Setup must change. Close them and click "
    "Retry, or Ignore to go on (a restart may then be needed).", [],
    [("Retry", 180, "&Retry"), ("Ignore", 236, "&Ignore"), ("Exit", 304, "E&xit")],
    [event("Retry", "EndDialog", "Retry"), event("Ignore", "EndDialog", "Ignore"),
     event("Exit", "EndDialog", "Exit")])

RM_FILES_IN_USE = files_in_use(
    "MsiRMFilesInUse", "These programs hold files that Setup must change. Setup can close "
    "them now and start them again afterwards.",
    [control("RadioButtonGroup", "Choice", 15, 186, 340, 40, ACTIVE, None, RESTART_CHOICE)],
    [("OK", 236, "&OK"), ("Cancel", 304, "Cancel")],
    [event("OK", "EndDialog", "Return"),
     event("OK", "RMShutdownAndRestart", "0", f'{RESTART_CHOICE}="close"'),
     event("Cancel", "EndDialog", "Exit")])
RM_FILES_IN_USE["radio"] = [
    (RESTART_CHOICE, "close", 0, "&Close the programs and start them again afterwards"),
    (RESTART_CHOICE, "keep", 20, "&Do not close them (a restart will be needed)")]

DIALOGS = [WELCOME, FOLDER, READY, MAINTENANCE, PROGRESS, EXIT, USER_EXIT, FATAL_ERROR, CANCEL,
           ERROR, FILES_IN_USE, RM_FILES_IN_USE]

TEXT_STYLES = [("Fw_Normal", FONT, 8, None, 0), ("Fw_Title", FONT, 12, None, 1)]
# The words the installer's own parts of a dialog show (sizes, the time left).
UI_TEXTS = [("bytes", "bytes"), ("KB", "KB"), ("MB", "MB"), ("GB", "GB"),
            ("TimeRemaining", "Time left: {[1] minutes }{[2] seconds}"),
            ("NewFolder", "Folder|New Folder"), ("AbsentPath", "")]

PROPERTIES = [("DefaultUIFont", "Fw_Normal"), ("ErrorDialog", "ErrorDlg"),
              (SCOPE, FOR_ME), (DONE, "installed"), (RESTART_CHOICE, "close")]

# Where Program Files is, read from the registry (the 32-bit view, as this package is 32-bit):
# once a per-user default has redirected ProgramFilesFolder to the user's own programs folder,
# the folder for everyone comes from here.
PROGRAM_FILES = "FW_PROGRAMFILES"
# Where an installed Foldwright is: the installer keeps no folder that a dialog or a command
# line chose, so it is written into the uninstall entry (InstallLocation) and read back from
# there for a repair or removal, for one user (HKCU) or for everyone (HKLM, whose uninstall
# entries are in the 64-bit view on 64-bit Windows: type 2 + 16).
# An upgrade goes into the folder of the version it replaces (found by the upgrade rules as
# WIX_UPGRADE_DETECTED), unless told another.
INSTALLED_FOLDER, UPGRADED_FOLDER = "FW_INSTALLED", "FW_UPGRADED"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
APP_SEARCH = [(PROGRAM_FILES, "FwProgramFilesDir"), (INSTALLED_FOLDER, "FwInstalledForMe"),
              (INSTALLED_FOLDER, "FwInstalledForEveryone"), (UPGRADED_FOLDER, "FwUpgradedForMe"),
              (UPGRADED_FOLDER, "FwUpgradedForEveryone")]
REG_LOCATOR = [("FwProgramFilesDir", 2, r"SOFTWARE\Microsoft\Windows\CurrentVersion",
                "ProgramFilesDir", 2),
               ("FwInstalledForMe", 1, UNINSTALL_KEY + r"\[ProductCode]", "InstallLocation", 2),
               ("FwInstalledForEveryone", 2, UNINSTALL_KEY + r"\[ProductCode]",
                "InstallLocation", 18),
               ("FwUpgradedForMe", 1, UNINSTALL_KEY + r"\[WIX_UPGRADE_DETECTED]",
                "InstallLocation", 2),
               ("FwUpgradedForEveryone", 2, UNINSTALL_KEY + r"\[WIX_UPGRADE_DETECTED]",
                "InstallLocation", 18)]
# Type 51: sets a property from a formatted text.
SET_PROPERTY = 51
CUSTOM_ACTIONS = [
    ("FwScopeForEveryone", SET_PROPERTY, SCOPE, FOR_EVERYONE),
    ("FwUserFolder", SET_PROPERTY, USER_FOLDER, "[LocalAppDataFolder]Programs\\Foldwright\\"),
    ("FwMachineFolder", SET_PROPERTY, MACHINE_FOLDER, f"[{PROGRAM_FILES}]\\Foldwright\\"),
    ("FwMachineFolderFallback", SET_PROPERTY, MACHINE_FOLDER, "[ProgramFilesFolder]Foldwright\\"),
    ("FwUserFolderGiven", SET_PROPERTY, USER_FOLDER, "[INSTALLFOLDER]"),
    ("FwMachineFolderGiven", SET_PROPERTY, MACHINE_FOLDER, "[INSTALLFOLDER]"),
    ("FwInstalledFolder", SET_PROPERTY, "INSTALLFOLDER", f"[{INSTALLED_FOLDER}]"),
    ("FwUpgradedFolder", SET_PROPERTY, "INSTALLFOLDER", f"[{UPGRADED_FOLDER}]"),
    ("FwRememberFolder", SET_PROPERTY, "ARPINSTALLLOCATION", "[INSTALLFOLDER]"),
]
# Before costing resolves the folders, an installed product's folder replaces the default, and
# so does the replaced version's for an upgrade.
TAKE_INSTALLED_FOLDER = ("FwInstalledFolder", f"Installed AND {INSTALLED_FOLDER}", 950)
TAKE_UPGRADED_FOLDER = ("FwUpgradedFolder",
                        f"NOT Installed AND NOT INSTALLFOLDER AND {UPGRADED_FOLDER}", 955)

# The user-interface sequence: wixl's actions run at 25 to 1300 (ExecuteAction). The defaults
# are set after costing, which resolves the folders; a first install shows the Welcome page, an
# installed product the maintenance page; the progress page is modeless and watches
# ExecuteAction. The negative numbers are the ends: -1 done, -2 cancelled, -3 failed.
UI_SEQUENCE = [
    ("AppSearch", None, 50),
    TAKE_INSTALLED_FOLDER,
    TAKE_UPGRADED_FOLDER,
    # Before costing, INSTALLFOLDER has a value only when the command line or the replaced
    # version gave one: the page offers that folder for either scope.
    ("FwUserFolderGiven", "INSTALLFOLDER AND NOT Installed", 960),
    ("FwMachineFolderGiven", "INSTALLFOLDER AND NOT Installed", 961),
    ("FwScopeForEveryone", "ALLUSERS=1 OR (ALLUSERS=2 AND NOT MSIINSTALLPERUSER)", 1010),
    ("FwUserFolder", f"NOT {USER_FOLDER}", 1011),
    ("FwMachineFolder", f"NOT {MACHINE_FOLDER} AND {PROGRAM_FILES}", 1012),
    ("FwMachineFolderFallback", f"NOT {MACHINE_FOLDER}", 1013),
    ("WelcomeDlg", "NOT Installed", 1297),
    ("MaintenanceDlg", "Installed", 1298),
    ("ProgressDlg", None, 1299),
    ("ExitDlg", None, -1),
    ("UserExitDlg", None, -2),
    ("FatalErrorDlg", None, -3),
]
# An administrative installation shows only the ends and the progress.
ADMIN_UI_SEQUENCE = [("ProgressDlg", None, 1299), ("ExitDlg", None, -1),
                     ("UserExitDlg", None, -2), ("FatalErrorDlg", None, -3)]
# The execution: a silent or basic run (/qn, /passive, a removal from Settings) has no user
# interface sequence, so it finds the installed folder itself, and it writes the folder into
# the uninstall entry.
EXECUTE_SEQUENCE = [("AppSearch", None, 50), TAKE_INSTALLED_FOLDER, TAKE_UPGRADED_FOLDER,
                    ("FwRememberFolder", None, 1001)]
