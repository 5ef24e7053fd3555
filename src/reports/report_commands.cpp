// The two report commands: decode the payload, choose the file name and folder, build the PDF and
// save it, answering with the saved file's full path.
#include <functional>

#include "commands/command_bodies.h"
#include "reports/employee_details_report.h"
#include "reports/hr_report.h"
#include "reports/report_file.h"
#include "reports/report_payload.h"

namespace vz::commands {
namespace {

using Builder = std::function<Result<std::string>()>;

Result<Json> save_report(const AppHandle& app, const std::string& requested_name,
                         const Builder& build, std::string_view write_error) {
  const std::string file_name = reports::report_file_name(requested_name);
  auto folder = reports::resolve_report_folder(app);
  if (!folder) return std::move(folder).take_error();
  if (Status created = reports::create_report_folder(*folder); !created) {
    return std::move(created).take_error();
  }
  const std::filesystem::path path = *folder / file_name;
  auto bytes = build();
  if (!bytes) return std::move(bytes).take_error();
  if (Status written = reports::write_file_replacing(path, *bytes); !written) {
    return fail(std::string(write_error) + written.error());
  }
  // Bytes of the folder's name that are not UTF-8 are replaced when the reply is written.
  return Json(path.string());
}

}  // namespace

Result<Json> save_hr_report_pdf(const AppHandle& app, const Json& payload) {
  auto report = reports::hr_report_payload_arg(payload);
  if (!report) return std::move(report).take_error();
  return save_report(
      app, report->filename, [&] { return reports::build_hr_report_pdf(*report); },
      "Unable to save HR report PDF: ");
}

Result<Json> save_employee_details_report_pdf(const AppHandle& app, const Json& payload) {
  auto report = reports::employee_details_report_payload_arg(payload);
  if (!report) return std::move(report).take_error();
  return save_report(
      app, report->filename, [&] { return reports::build_employee_details_report_pdf(*report); },
      "Unable to save employee details PDF: ");
}

}  // namespace vz::commands
