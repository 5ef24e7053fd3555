// Helpers of the report tests: small PNG pictures made in memory, the page contents of a written
// PDF, payload builders and the external PDF tools.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.h"
#include "reports/report_payload.h"

namespace vz::testing {

// An RGBA PNG of `width` x (pixels / width) pixels, given row by row.
inline std::string make_png(std::uint32_t width,
                            const std::vector<std::array<std::uint8_t, 4>>& pixels) {
  std::vector<std::uint8_t> bytes;
  for (const auto& p : pixels) bytes.insert(bytes.end(), p.begin(), p.end());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = static_cast<std::uint32_t>(pixels.size() / width);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, bytes.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// Small stand-ins for the logo and the emblem, for tests that look at layout, not pictures.
inline const std::string& tiny_logo() {
  static const std::string png = make_png(2, {{122, 0, 126, 255}, {243, 146, 0, 255}});
  return png;
}
inline const std::string& tiny_icon() {
  static const std::string png = make_png(1, {{122, 0, 126, 255}});
  return png;
}

// The content streams of a file written by the report writer, in object order (one per page).
inline std::vector<std::string> page_contents(std::string_view pdf) {
  std::vector<std::string> pages;
  const std::string_view head = " 0 obj\n<< /Length ";
  for (std::size_t at = pdf.find(head); at != std::string_view::npos; at = pdf.find(head, at + 1)) {
    std::size_t pos = at + head.size();
    const std::size_t length = std::stoul(std::string(pdf.substr(pos, 20)));
    pos = pdf.find("stream\n", pos) + 7;
    pages.emplace_back(pdf.substr(pos, length));
  }
  return pages;
}

// The lines of a content stream.
inline std::vector<std::string> lines_of(std::string_view content) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t nl; (nl = content.find('\n', from)) != std::string_view::npos; from = nl + 1) {
    lines.emplace_back(content.substr(from, nl - from));
  }
  if (from < content.size()) lines.emplace_back(content.substr(from));
  return lines;
}

inline Json progress_employee(std::uint32_t id, std::string name) {
  return Json{{"id", id},           {"name", std::move(name)}, {"email", "person@example.com"},
              {"role", "Employee"}, {"worked", "7h 30m"},      {"missing", "0h 30m"},
              {"idle", "0h 12m"},   {"productivity", "92%"}};
}

inline Json progress_payload(std::size_t employees) {
  Json rows = Json::array();
  for (std::size_t i = 0; i < employees; ++i) {
    rows.push_back(
        progress_employee(static_cast<std::uint32_t>(i + 1), "Person " + std::to_string(i + 1)));
  }
  return Json{{"filename", "progress-2026-05"},
              {"generated_date", "12 May 2026"},
              {"generated_time", "9:41\u202fAM"},
              {"period", "1 May 2026 - 12 May 2026"},
              {"top_employees", Json::array({Json{{"label", "1. Person 1"}, {"value", "98%"}}})},
              {"employees", std::move(rows)}};
}

inline Json details_employee(std::uint32_t id, std::string name) {
  return Json{{"id", id},
              {"name", std::move(name)},
              {"name_with_initial", "P. Person"},
              {"email", "person@example.com"},
              {"phone", "+94 77 123 4567"},
              {"date_of_birth", "1990-04-01"},
              {"nic", "901234567V"},
              {"designation", "Engineer"},
              {"account_role", "Employee"},
              {"joining_date", "2021-02-01"},
              {"employment_status", "Permanent"},
              {"address", "12 Lake Road, Colombo"},
              {"salary", "LKR 250,000"},
              {"screenshot_policy", "Enabled"}};
}

inline Json details_payload(std::size_t employees) {
  Json rows = Json::array();
  for (std::size_t i = 0; i < employees; ++i) {
    rows.push_back(
        details_employee(static_cast<std::uint32_t>(i + 1), "Person " + std::to_string(i + 1)));
  }
  return Json{{"filename", "employee-details"},
              {"generated_date", "12 May 2026"},
              {"generated_time", "9:41\u202fAM"},
              {"scope", "All employees"},
              {"employees", std::move(rows)}};
}

struct ToolRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs a shell command line (the test's own, with file names of its temp folder).
inline ToolRun run_tool(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, n);
  run.status = ::pclose(pipe);
  return run;
}

inline std::string quoted(const std::filesystem::path& path) {
  std::string text = "'";
  text += path.string();
  text += '\'';
  return text;
}

}  // namespace vz::testing
