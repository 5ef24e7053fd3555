// The HR console's kit: presentational components, shared records and the request function.
export { CalendarPopup } from './CalendarPopup';
export { DatePicker } from './DatePicker';
export { EmployeeAvatar } from './EmployeeAvatar';
export { EmployeeSelect } from './EmployeeSelect';
export { EmptyState, ErrorBanner, NoticeBanner } from './Feedback';
export { FormField } from './FormField';
export { HolidayTypeSelect, holidayTypes } from './HolidayTypeSelect';
export { Pagination } from './Pagination';
export * from './employee-input';
export * from './hr-api';
export * from './types';
