#pragma once
// The reports the design tools write: UTF-8 with a byte-order mark, "\n"
// line ends, one header line. A field that a spreadsheet would read as a
// formula is prefixed with "'", and a field holding a comma, a quote or a
// line end is quoted (RFC 4180). A report in a folder the designer chose
// never replaces an earlier one: a taken name gets "_2", "_3", ... before its
// extension. A file of a fixed name in the tool's own folder is replaced.
#include <string>
#include <vector>

namespace VORN::Tool {

std::string CsvField(const std::string& text);
std::string CsvText(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows);

// Writes `text` to the first free name of `folder`/`stem`[_n]`.ext`; the
// written path in `path`, or an error text naming the file.
std::string WriteReportExclusive(const std::string& folder, const std::string& stem, const std::string& ext,
                                 const std::string& text, std::string& path);

// Replaces `folder`/`name` with `text` whole: written beside it first and
// renamed over it, so a reader never sees half of it and a link of that name
// is replaced, not followed. The written path in `path`, or an error text.
std::string WriteReportReplacing(const std::string& folder, const std::string& name, const std::string& text,
                                 std::string& path);

// Makes `folder` when missing; an error text when it is a file or a symbolic
// link, which would carry the reports somewhere else.
std::string EnsureReportFolder(const std::string& folder);

// The local time of writing as "yyyyMMdd_HHmmss", for report names.
std::string ReportStamp();

}  // namespace VORN::Tool
