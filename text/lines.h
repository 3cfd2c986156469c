#pragma once
// Text files as lists of lines: the e2k file comes in through LoadLines, the
// command stream goes out through SaveLines.
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

using Lines = std::vector<std::string>;

// Splits bytes into lines. A line ends at CR LF, at a lone LF or at a lone CR;
// the break is not part of the line, and a break at the very end adds no empty
// line. A NUL byte ends the text.
Lines SplitIntoLines(std::string_view bytes);

// Every line followed by CR LF, the last one included.
std::string JoinLines(const Lines& lines);

// Reads a whole file. Throws "Cannot open file ..." with the system's reason.
std::string ReadFileBytes(const std::string& path);
Lines LoadLines(const std::string& path);

// Writes the bytes to a new file beside the target and renames it over the
// target only once it is complete, so a failed save leaves any existing file
// as it was and nothing half-written. Throws "Cannot create file ...".
void WriteFileAtomically(const std::string& path, std::string_view bytes);
void SaveLines(const std::string& path, const Lines& lines);

// True when both names lead to the same existing file.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace corvane
