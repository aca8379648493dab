// DOS names: the 8.3 rules, upper-case folding, wildcards and the short alias that a host name
// without an 8.3 form shows under. Pure functions on text; nothing here touches the disk.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// ASCII upper case; other bytes unchanged. DOS names are compared after this folding.
std::string to_upper(std::string_view text);
// ASCII lower case: the spelling a new file gets on the host.
std::string to_lower(std::string_view text);

// The name without the blanks at its end: "GAMES " and "GAMES" are the same DOS name.
std::string_view trim_trailing_blanks(std::string_view name);

// True for a character DOS accepts in a name, once folded to upper case: A-Z, 0-9 and
// ! # $ % & ' ( ) - @ ^ _ ` { } ~ (so "a" is accepted; bytes >= 0x80 never are).
bool is_dos_name_char(char c);

// True when `name`, upper-cased, is NAME or NAME.EXT with 1-8 and 1-3 DOS name characters.
// "." and ".." are not names.
bool is_valid_dos_name(std::string_view name);

bool has_wildcards(std::string_view name);

// True for a name an entry can have on the host: not "", "." or "..", and without a "/".
bool is_host_name(std::string_view name);

// True for a name or a pattern that selects names: DOS name characters, "*" and "?", at most
// one dot, neither empty nor ".".
bool is_valid_dos_pattern(std::string_view pattern);

// The short alias of a host name that has no 8.3 form, with `tail` as the number after "~"
// (1 unless two aliases clash): the first character of the name, five characters of a 25-bit
// hash of the whole host name and the tail, as "My Photos 2024" -> "MFNPVK~1". It depends on the
// host name alone, so removing or adding other entries never moves it; a clash, the one
// exception, is rare even among thousands of names. See dos_name.cc for the form.
std::string dos_alias(std::string_view host_name, int tail);

// DOS wildcard matching of an upper-case DOS name against a pattern: "*" and "?" act within the
// name and the extension separately; "*." matches names without an extension, "." and ".."
// among them; "*" and "*.*" match everything. A pattern without a dot takes any extension
// ("GAMES" is "GAMES.*"). Case-insensitive.
bool matches_pattern(std::string_view dos_name, std::string_view pattern);

// The name a wildcard target gives the DOS name `source`, as REN and COPY make new names: in the
// base and the extension separately, "*" stands for "?" up to the end of the part, "?" keeps the
// source's character in its place (nothing when the source has none there) and any other
// character takes its place. "*.BAK" makes "A.BAK" of "A.TXT", "X*" makes "XBCD" of "ABCD",
// "??Z.*" makes "ABZ.TXT" of "ABCD.TXT". A target without a dot gives no extension. Upper case;
// the caller checks that the result is a valid name.
std::string rename_by_pattern(std::string_view source, std::string_view pattern);

// The host name a wildcard target gives the host name `source`, as REN renames a file: the
// pattern applied as rename_by_pattern does to the host name's own base and extension (split
// at its last dot, a dot in front being part of the base), without their 8.3 widths, so a long
// name stays long; characters taken from the source keep its spelling, the others are as typed.
// "*.old" makes "My Document.old" of "My Document.txt" and "UPPER.old" of "UPPER.TXT".
std::string rename_host_by_pattern(std::string_view source, std::string_view pattern);

// True when `pattern` matches every name, as "*.*", "*" and "????????.???" do.
bool matches_every_name(std::string_view pattern);

// Splits "NAME.EXT" into "NAME" and "EXT" ("." and ".." have no extension).
void split_dos_name(std::string_view dos_name, std::string_view* base, std::string_view* ext);

}  // namespace platform
