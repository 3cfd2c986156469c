#pragma once
// Text for the current-element stream, which every ANSYS release must read:
// ASCII only, no character that APDL gives a meaning of its own, and short
// enough for a 640-character line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::current {

// A name from the e2k file as ASCII text for a comment or a title, at most
// `limit` characters long. Printable ASCII is kept except the characters
// APDL reads in a command line: '$' (separator), '!' (comment), ','
// (field), '%' (substitution), the quotes and '\', which become '_', as do
// control bytes. A UTF-8 character beyond ASCII becomes \uXXXX (\UXXXXXXXX
// above the first plane), in lower-case hex; any other byte from 0x80 on
// becomes \xNN. A text longer than `limit` is cut before the escape or
// character that would pass it and ends in "...".
std::string AsciiText(std::string_view text, std::size_t limit = 120);

// A name from the e2k file for a log line: UTF-8 text is kept as it is; a
// byte that is not part of UTF-8 text becomes \xNN and a control byte '_';
// cut like AsciiText.
std::string LogText(std::string_view text, std::size_t limit = 120);

// A record of the file for a comment: its name as AsciiText, then
// " (line N)" when it keeps the line it is on.
std::string Described(std::string_view name, std::int32_t line);
template <class Record>
std::string Described(const Record& record) {
  return Described(record.name, record.line);
}

// The SECTYPE name of section `number`: "S" and the number, letters and
// digits only, at most 8 characters; "" (no name) for a number too long for
// that.
std::string SectionLabel(std::int64_t number);

}  // namespace corvane::current
