// The interpreter's message table: every text it shows a user is worded here, once. Texts of
// several lines end each line with LF; CommandOutput::out_text writes them with CR LF.
#pragma once

#include <string_view>

namespace interpreter::msg {

// command.com's own arguments: the usage, which "Invalid switch - " and the argument precede
// when the first argument is refused.
inline constexpr std::string_view kCommandComUsage =
    "Usage: command.com /C command line   runs the command line and ends\n"
    "       command.com /K command line   runs it, then reads command lines\n"
    "       command.com                   reads command lines from standard input\n"
    "       command.com /? | -h | --help | --version\n"
    "Runs DOS command lines, such as \"dir *. > filelist.lst\"; HELP lists the commands.\n"
    "Drive C: is the host's /.\n";

// The line editor: what it shows where Ctrl-C gives a line up and where Ctrl-Z stops the job.
inline constexpr std::string_view kInterruptMark = "^C";
// At a terminal Ctrl-Z stops the job, so it can't also end typed input there; COPY's usage names
// Ctrl-D for that. The mark is two printable characters, a caret and a letter, not the control
// byte that ends a text.
inline constexpr std::string_view kSuspendMark = "^Z";

// A command line's redirection.
inline constexpr std::string_view kFileCreationError = "File creation error";
inline constexpr std::string_view kInsufficientDiskSpace = "Insufficient disk space";

// A device that is not there (a printer, a serial port), followed by its name.
inline constexpr std::string_view kReadFault = "Read fault error reading device ";
// The trailing blank is part of the text: the device's name is put straight after it, so trimming
// it would run the two together.
inline constexpr std::string_view kWriteFault = "Write fault error writing device ";

// Refusals of a command line or of its arguments. Those ending in " - " are followed by the
// word concerned, as typed.
inline constexpr std::string_view kBadCommand = "Bad command or file name";
// One-line texts such as this carry no LF; whoever writes them adds the line end. The tests see
// "Bad command or file name" arrive followed by CR LF, so an LF added here would show as an empty
// line.
inline constexpr std::string_view kSyntaxError = "Syntax error";
// Also used for command.com's own first argument, even one that doesn't look like a switch:
// "command.com md x" gives "Invalid switch - md", an LF and the usage on standard error, with
// status 2, and creates no directory. The tests compare this wording and its " - " exactly.
inline constexpr std::string_view kInvalidSwitch = "Invalid switch - ";
inline constexpr std::string_view kTooManyParameters = "Too many parameters - ";
inline constexpr std::string_view kParameterFormat = "Parameter format not correct - ";
// Complete as it stands: there is no word to quote when the parameter is the thing missing, hence
// no " - " at the end.
inline constexpr std::string_view kRequiredParameterMissing = "Required parameter missing";
inline constexpr std::string_view kInvalidDrive = "Invalid drive specification";
inline constexpr std::string_view kInvalidParameter = "Invalid parameter";

// File steps.
inline constexpr std::string_view kAccessDenied = "Access denied";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPathNotFound = "Path not found";
inline constexpr std::string_view kInvalidDirectory = "Invalid directory";
// The same words as kFileNotFound, but the " - " promises a name after it. The two aren't
// interchangeable: this one alone would end in a dangling dash, and the other would run into the
// name.
inline constexpr std::string_view kFileNotFoundNamed = "File not found - ";
inline constexpr std::string_view kInvalidFileName = "Invalid filename or file not found";

// COPY; its count of copies is the listing's count of files (listing_layout.h) and this.
inline constexpr std::string_view kCopied = " copied";
inline constexpr std::string_view kCopiedOntoItself = "File cannot be copied onto itself";
inline constexpr std::string_view kDirectoriesNotCopied = "Directories cannot be copied";
// The question before a file is replaced: the first text, the target's DOS path, the second.
inline constexpr std::string_view kOverwrite = "Overwrite ";
// Its leading blank parts it from the path, as in "Overwrite C:\SUB\A.TXT (Yes/No/All)?". There is
// no line end, so the answer is typed on the same line.
inline constexpr std::string_view kYesNoAll = " (Yes/No/All)?";

// ECHO, VER, SET, PATH.
inline constexpr std::string_view kEchoIsOn = "ECHO is on";
inline constexpr std::string_view kEchoIsOff = "ECHO is off";
// VER shows the version between an empty line above and one below.
inline constexpr std::string_view kVersionName = "Treetools command.com version ";
inline constexpr std::string_view kNoPath = "No Path";

// DATE and TIME; the date or time follows "is ", the answer the question.
inline constexpr std::string_view kCurrentDate = "Current date is ";
// The colon and blank leave the cursor on the question's line, where the answer is typed. It comes
// only at a terminal, as DATE's usage tells the user; elsewhere the date is just shown.
inline constexpr std::string_view kEnterNewDate = "Enter new date (mm-dd-yy): ";
// The reply to any new date, since the host's clock is left alone. kDateUsage makes the same
// promise, and kTimeNotChanged and kTimeUsage make it for the time, so the four texts have to
// change together.
inline constexpr std::string_view kDateNotChanged =
    "Date not changed: command.com never sets the host's clock";
inline constexpr std::string_view kCurrentTime = "Current time is ";
inline constexpr std::string_view kEnterNewTime = "Enter new time: ";
inline constexpr std::string_view kTimeNotChanged =
    "Time not changed: command.com never sets the host's clock";

// DIR.
inline constexpr std::string_view kPressAnyKey = "Press any key to continue . . .";
// After the key, on a line of its own before the listing goes on: this, the DOS path of the
// directory listed there, and ")".
inline constexpr std::string_view kContinuing = "(continuing ";
inline constexpr std::string_view kTotalFilesListed = "Total files listed:";

// DEL.
inline constexpr std::string_view kAllFilesDeleted = "All files in directory will be deleted!\n";
// Follows kAllFilesDeleted, whose own LF puts this question at the start of a line. It has no line
// end itself, so that the answer stands beside it.
inline constexpr std::string_view kAreYouSure = "Are you sure (Y/N)?";

// MD and RD.
inline constexpr std::string_view kUnableToCreateDirectory = "Unable to create directory";
// One text for three causes: a path that isn't there, a name that isn't a directory, and a
// directory that still holds something. Both of its lines end with LF, the last one too, so a
// writer that added a line end would leave an empty line after it.
inline constexpr std::string_view kNotRemovable =
    "Invalid path, not directory,\nor directory not empty\n";
// Kept apart from kNotRemovable because here the cause is known; the directory concerned follows
// the " - ".
inline constexpr std::string_view kRemovingCurrent = "Attempt to remove current directory - ";

// REN.
inline constexpr std::string_view kDuplicateOrNotFound = "Duplicate file name or file not found";

// MORE, FIND and SORT. FIND's heading for a file is followed by its name as typed, in upper
// case, and with /C by ": " and the count.
inline constexpr std::string_view kMorePrompt = "-- More --";
// The empty line shown before a heading is not part of this text. For "find /c "7" big.txt" the
// output is an empty line, then "---------- BIG.TXT: " and the count; with "< big.txt" instead
// there is no name, and the count stands alone on its line.
inline constexpr std::string_view kFindHeading = "---------- ";
// Differs from kParameterFormat by more than its prefix: without the " - " it takes no word after
// it. The same holds for kFindSwitch beside kInvalidSwitch.
inline constexpr std::string_view kFindFormat = "FIND: Parameter format not correct";
inline constexpr std::string_view kFindSwitch = "FIND: Invalid switch";

// HELP.
inline constexpr std::string_view kNoHelp = "Help not available for this command";
// The first LF ends the sentence, the second leaves an empty line between it and what HELP writes
// next.
inline constexpr std::string_view kHelpHeading =
    "For more on a command, type HELP and the command's name, or the command and /?.\n\n";

// The one-screen usage of each command, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kCdUsage =
    "Shows the name of the current directory or changes it.\n"
    "\n"
    "CD [drive:][path]\n"
    "CD[..]\n"
    "CHDIR [drive:][path]\n"
    "\n"
    "  ..   Changes to the parent directory.\n"
    "\n"
    "Type CD without a path to show the current directory.\n";

inline constexpr std::string_view kClsUsage =
    "Clears the screen.\n"
    "\n"
    "CLS\n";

// The default depends on the form: a single file is copied as binary, joined sources as text. So
// if A.TXT holds "abc", a Ctrl-Z and "def", COPY A.TXT B.TXT copies every byte, while COPY
// A.TXT+C.TXT B.TXT takes only "abc" from it. /A and /B override either default.
inline constexpr std::string_view kCopyUsage =
    "Copies one or more files to another place.\n"
    "\n"
    "COPY [/Y | /-Y] [/A | /B] source [destination] [/V]\n"
    "COPY [/A | /B] source1+source2[+...] [destination]\n"
    "\n"
    "  source       The file or files to copy; wildcards are allowed. CON is what\n"
    "               you type, up to a line holding Ctrl-Z (at a terminal, where\n"
    "               Ctrl-Z stops the job, Ctrl-D ends it); NUL is nothing.\n"
    "  destination  A directory, a file name or a pattern for the new files;\n"
    "               without it the copies go into the current directory. CON is\n"
    "               the screen; NUL takes the copy nowhere.\n"
    "  /Y           Replaces an existing file without asking (also in COPYCMD).\n"
    "  /-Y          Asks before an existing file is replaced.\n"
    "  /A           Text: each source up to its first Ctrl-Z, one at the end.\n"
    "  /B           Binary: every byte. A single file is copied so by default.\n"
    "  /V           Accepted; every copy is written whole before it takes its place.\n"
    "\n"
    "Typed at a terminal, COPY asks before it replaces a file. Sources joined with +\n"
    "are put one after the other into a single file, as text unless /B is given.\n"
    "System entries are never copied, and a read-only file is never replaced.\n";

inline constexpr std::string_view kDateUsage =
    "Shows the date.\n"
    "\n"
    "DATE\n"
    "\n"
    "Typed at a terminal it then asks for a new date; press Enter to keep it. The\n"
    "host's clock is never changed: a new date is refused.\n";

// Covers both names of the command, DEL and ERASE. The confirmation it describes is
// kAllFilesDeleted followed by kAreYouSure.
inline constexpr std::string_view kDelUsage =
    "Deletes one or more files.\n"
    "\n"
    "DEL [drive:][path]filename\n"
    "ERASE [drive:][path]filename\n"
    "\n"
    "  [drive:][path]filename  The file or files to delete; wildcards are allowed.\n"
    "\n"
    "Deleting every file of a directory (*.* or, when you type it yourself, the\n"
    "directory's name) asks for confirmation first. Read-only files and system\n"
    "entries are never deleted, nor are directories.\n";

// The longest usage here, at 21 lines; new switches must still leave it within one screen. With
// DIRCMD=/B /L, "dir *." shows a directory SUB as the bare line "sub". That preset counts only
// when the interpreter is started by hand: with a hand-over present DIR writes its long listing,
// which the utilities read.
inline constexpr std::string_view kDirUsage =
    "Shows a list of the files and subdirectories in a directory.\n"
    "\n"
    "DIR [drive:][path][filename] [/P] [/W] [/A[[:]attributes]] [/O[[:]sortorder]]\n"
    "    [/S] [/B] [/L]\n"
    "\n"
    "  [drive:][path][filename]  The directory, or the files, to list.\n"
    "  /P  Pauses after each screenful.\n"
    "  /W  Wide list: five names a line.\n"
    "  /A  Lists the files with these attributes:\n"
    "      attributes  D  Directories             R  Read-only files\n"
    "                  H  Hidden files            A  Files ready for archiving\n"
    "                  S  System files            -  Prefix meaning not\n"
    "  /O  Lists the files in this order:\n"
    "      sortorder   N  By name                 S  By size, smallest first\n"
    "                  E  By extension            D  By date and time, oldest first\n"
    "                  G  Directories first       -  Prefix to reverse the order\n"
    "  /S  Lists the files in the directory and all its subdirectories.\n"
    "  /B  Bare names: no heading and no summary.\n"
    "  /L  Lower case.\n"
    "\n"
    "Switches may be preset in the DIRCMD variable; override one with - (as in /-W).\n";

// ECHO. has a form of its own because plain ECHO is taken as a question and answers with kEchoIsOn
// or kEchoIsOff, so it can't give an empty line.
inline constexpr std::string_view kEchoUsage =
    "Shows a message, or turns the command prompt on or off.\n"
    "\n"
    "  ECHO [ON | OFF]\n"
    "  ECHO [message]\n"
    "  ECHO.\n"
    "\n"
    "Type ECHO without a parameter to show the current setting; ECHO. shows an empty\n"
    "line.\n";

inline constexpr std::string_view kExitUsage =
    "Ends the command interpreter.\n"
    "\n"
    "EXIT\n";

inline constexpr std::string_view kHelpUsage =
    "Shows what the commands do and how they are used.\n"
    "\n"
    "HELP [command]\n";

// /C counts what the other switches would let through: if 3 of 10 lines hold the string, /C gives
// 3 and /V /C gives 7. A quote inside the string is doubled, so "say ""hi""" looks for say "hi".
inline constexpr std::string_view kFindUsage =
    "Searches for a text string in files or in standard input.\n"
    "\n"
    "FIND [/V] [/C] [/N] [/I] \"string\" [[drive:][path]filename[ ...]]\n"
    "\n"
    "  /V        Shows the lines that do not hold the string.\n"
    "  /C        Shows only the count of the lines it would show.\n"
    "  /N        Shows each line's number before it.\n"
    "  /I        Ignores the case of letters.\n"
    "  \"string\"  The text to find, in double quotes (\"\" for a quote in it).\n"
    "\n"
    "Without a file name FIND searches its standard input: the output of the\n"
    "command before a |, a file after <, or what is typed.\n";

inline constexpr std::string_view kMdUsage =
    "Creates a directory.\n"
    "\n"
    "MKDIR [drive:]path\n"
    "MD [drive:]path\n";

// "As it is" is meant to the byte: the tests send 8,000,000 bytes through MORE into a file and
// compare the two. It reads a block at a time, so input larger than the memory it may use still
// passes.
inline constexpr std::string_view kMoreUsage =
    "Shows text one screenful at a time.\n"
    "\n"
    "MORE [drive:][path]filename\n"
    "MORE < [drive:][path]filename\n"
    "command | MORE\n"
    "\n"
    "On a terminal it waits for a key after each screenful; anywhere else the text\n"
    "passes through as it is.\n";

inline constexpr std::string_view kPathUsage =
    "Shows or sets the PATH variable.\n"
    "\n"
    "PATH [[drive:]path[;...]]\n"
    "PATH ;\n"
    "\n"
    "Type PATH ; to clear it, PATH without a parameter to show it. The host's own\n"
    "PATH shows as the DOS paths of its directories. No program is ever searched\n"
    "for along it.\n";

// The default $P$G gives the current directory and ">", for example "C:\SUB>" in C:\SUB. A dollar
// sign has to be written $$, as a single one begins a code.
inline constexpr std::string_view kPromptUsage =
    "Changes the command prompt.\n"
    "\n"
    "PROMPT [text]\n"
    "\n"
    "  text  The new prompt: characters, and these codes:\n"
    "        $Q = (equal sign)           $D  Current date\n"
    "        $$ $ (dollar sign)          $T  Current time\n"
    "        $G > (greater-than sign)    $P  Current drive and path\n"
    "        $L < (less-than sign)       $N  Current drive\n"
    "        $B | (pipe)                 $V  Version\n"
    "        $_ Line end                 $H  Backspace (erases the character before)\n"
    "        $E Escape character\n"
    "\n"
    "Type PROMPT without a parameter to bring back the default, $P$G.\n";

inline constexpr std::string_view kRdUsage =
    "Removes an empty directory.\n"
    "\n"
    "RMDIR [drive:]path\n"
    "RD [drive:]path\n";

// With REN *.TXT *.BAK, NOTES.TXT becomes NOTES.BAK. The * is filled from the host's name rather
// than a short DOS form, so the stem of "My Document.txt" stays "My Document".
inline constexpr std::string_view kRenUsage =
    "Renames a file or files.\n"
    "\n"
    "RENAME [drive:][path]filename1 filename2\n"
    "REN [drive:][path]filename1 filename2\n"
    "\n"
    "The new name takes no drive or path: the files stay where they are. Wildcards\n"
    "in filename2 keep the old name's characters in their places (REN *.TXT *.BAK),\n"
    "taken from the host's own name: a long name stays long, in its own spelling.\n";

// The brackets nest on purpose: the "=" belongs to the variable, the string is optional. SET NAME=
// therefore removes NAME, while SET alone lists them all.
inline constexpr std::string_view kSetUsage =
    "Shows, sets or removes the interpreter's variables.\n"
    "\n"
    "SET [variable=[string]]\n"
    "\n"
    "  variable  The name of the variable.\n"
    "  string    Its new value; without it the variable is removed.\n"
    "\n"
    "Type SET without a parameter to show every variable. A change lasts for the\n"
    "rest of this interpreter's run.\n";

// Unlike FIND and MORE, SORT must hold its whole input before it can write a line. Input that
// doesn't fit in memory gives "Out of memory" and no output at all, not a partly sorted text.
inline constexpr std::string_view kSortUsage =
    "Sorts lines of text and writes them to standard output.\n"
    "\n"
    "SORT [/R] [/+n] [[drive:][path]filename]\n"
    "command | SORT [/R] [/+n]\n"
    "\n"
    "  /R   Reverses the order.\n"
    "  /+n  Compares the lines from their column n on.\n"
    "\n"
    "Letters compare alike in either case. Without a file name SORT reads its\n"
    "standard input.\n";
inline constexpr std::string_view kTimeUsage =
    "Shows the time.\n"
    "\n"
    "TIME\n"
    "\n"
    "Typed at a terminal it then asks for a new time; press Enter to keep it. The\n"
    "host's clock is never changed: a new time is refused.\n";

// For a file holding "abc", a Ctrl-Z and "def", TYPE shows "abc". A plain COPY of the same file
// keeps all of it, so the two can differ in length.
inline constexpr std::string_view kTypeUsage =
    "Shows the contents of a text file.\n"
    "\n"
    "TYPE [drive:][path]filename\n"
    "\n"
    "The text ends at its first Ctrl-Z. TYPE CON shows what you type, up to a line\n"
    "holding Ctrl-Z.\n";

inline constexpr std::string_view kVerUsage =
    "Shows the version of the command interpreter.\n"
    "\n"
    "VER\n";

inline constexpr std::string_view kVolUsage =
    "Shows the disk's volume label and serial number.\n"
    "\n"
    "VOL [drive:]\n";

}  // namespace interpreter::msg
