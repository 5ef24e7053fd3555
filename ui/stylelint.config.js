// Lint of the web UI's style sheets: every sheet's classes belong to its folder.
//
// Each folder that holds a sheet is a room with the class prefixes below; a class belongs to the
// room whose prefix is the longest that starts its name. A sheet defines or restyles only its own
// room's classes, so one class is never defined by two folders' sheets, and looks that several
// folders use live in a console's kit/ (or in the shell, which lays the page).
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export const rooms = {
  shell: ['vz-'],
  'shell/admin': ['vz-admin'],
  'shared/notifications': ['vz-notify'],
  'shared/charts': ['vz-chart'],
  employee_console: ['ec-'],
  biometric: ['bio'],
  'hr_console/kit': ['hr-'],
  'hr_console/frame': ['hr-frame'],
  'hr_console/attendance': ['hr-attendance'],
  'hr_console/calendar': ['hr-cal-'],
  'hr_console/employees': ['hr-employee'],
  // Overview and Workforce Intelligence keep the names their components have long used.
  'hr_console/intelligence': ['hr-intelligence', 'hr-developer', 'hr-app-activity'],
  'hr_console/leaves': ['hr-leave'],
  'hr_console/manual-hours': ['hr-manual'],
  'hr_console/overview': ['hr-overview', 'hr-figure', 'hr-employee-card'],
  'hr_console/reports': ['hr-report'],
  'hr_console/salary': ['hr-salary'],
  'hr_console/screenshots': ['hr-shot'],
  'hr_console/settings': ['hr-settings'],
  'hr_console/support': ['hr-ticket'],
};

export default {
  plugins: ['./lint/style-rooms.js'],
  rules: {
    'vz/style-rooms': [true, { root: path.join(here, 'src'), rooms, global: ['shell'] }],
    'no-duplicate-selectors': true,
    'block-no-empty': true,
    'declaration-block-no-duplicate-properties': true,
    'selector-pseudo-class-no-unknown': true,
    'property-no-unknown': true,
  },
};
