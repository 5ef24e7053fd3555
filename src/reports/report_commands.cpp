// The two report commands.
#include "commands/command_bodies.h"

namespace vz::commands {

Result<Json> save_hr_report_pdf(const AppHandle&, const Json&) {
  return unavailable("save_hr_report_pdf");
}
Result<Json> save_employee_details_report_pdf(const AppHandle&, const Json&) {
  return unavailable("save_employee_details_report_pdf");
}

}  // namespace vz::commands
