// The interpreter's message table: every text it shows a user is worded here, once, but each
// command's usage, which stands beside the command. Texts of several lines end each line with
// LF; CommandOutput::out_text writes them with CR LF.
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
inline constexpr std::string_view kSuspendMark = "^Z";

// The end of an interpreter whose allocation failed.
inline constexpr std::string_view kOutOfMemory = "Out of memory";

// A command line's redirection.
inline constexpr std::string_view kFileCreationError = "File creation error";
inline constexpr std::string_view kInsufficientDiskSpace = "Insufficient disk space";

// A device that is not there (a printer, a serial port), followed by its name.
inline constexpr std::string_view kReadFault = "Read fault error reading device ";
inline constexpr std::string_view kWriteFault = "Write fault error writing device ";

// Refusals of a command line or of its arguments. Those ending in " - " are followed by the
// word concerned, as typed.
inline constexpr std::string_view kBadCommand = "Bad command or file name";
inline constexpr std::string_view kSyntaxError = "Syntax error";
inline constexpr std::string_view kInvalidSwitch = "Invalid switch - ";
inline constexpr std::string_view kTooManyParameters = "Too many parameters - ";
inline constexpr std::string_view kParameterFormat = "Parameter format not correct - ";
inline constexpr std::string_view kRequiredParameterMissing = "Required parameter missing";
inline constexpr std::string_view kInvalidDrive = "Invalid drive specification";
inline constexpr std::string_view kInvalidParameter = "Invalid parameter";

// File steps.
inline constexpr std::string_view kAccessDenied = "Access denied";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPathNotFound = "Path not found";
inline constexpr std::string_view kInvalidDirectory = "Invalid directory";
inline constexpr std::string_view kFileNotFoundNamed = "File not found - ";
inline constexpr std::string_view kInvalidFileName = "Invalid filename or file not found";

// COPY; its count of copies is the listing's count of files (listing_layout.h) and this.
inline constexpr std::string_view kCopied = " copied";
inline constexpr std::string_view kCopiedOntoItself = "File cannot be copied onto itself";
inline constexpr std::string_view kDirectoriesNotCopied = "Directories cannot be copied";
// The question before a file is replaced: the first text, the target's DOS path, the second.
inline constexpr std::string_view kOverwrite = "Overwrite ";
inline constexpr std::string_view kYesNoAll = " (Yes/No/All)?";

// ECHO, VER, SET, PATH.
inline constexpr std::string_view kEchoIsOn = "ECHO is on";
inline constexpr std::string_view kEchoIsOff = "ECHO is off";
// VER shows the version between an empty line above and one below.
inline constexpr std::string_view kVersionName = "Treetools command.com version ";
inline constexpr std::string_view kNoPath = "No Path";

// DATE and TIME; the date or time follows "is ", the answer the question.
inline constexpr std::string_view kCurrentDate = "Current date is ";
inline constexpr std::string_view kEnterNewDate = "Enter new date (mm-dd-yy): ";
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
inline constexpr std::string_view kAreYouSure = "Are you sure (Y/N)?";

// MD and RD.
inline constexpr std::string_view kUnableToCreateDirectory = "Unable to create directory";
inline constexpr std::string_view kNotRemovable =
    "Invalid path, not directory,\nor directory not empty\n";
inline constexpr std::string_view kRemovingCurrent = "Attempt to remove current directory - ";

// REN.
inline constexpr std::string_view kDuplicateOrNotFound = "Duplicate file name or file not found";

// MORE, FIND and SORT. FIND's heading for a file is followed by its name as typed, in upper
// case, and with /C by ": " and the count.
inline constexpr std::string_view kMorePrompt = "-- More --";
inline constexpr std::string_view kFindHeading = "---------- ";
inline constexpr std::string_view kFindFormat = "FIND: Parameter format not correct";
inline constexpr std::string_view kFindSwitch = "FIND: Invalid switch";

// HELP.
inline constexpr std::string_view kNoHelp = "Help not available for this command";
inline constexpr std::string_view kHelpHeading =
    "For more on a command, type HELP and the command's name, or the command and /?.\n\n";

}  // namespace interpreter::msg
