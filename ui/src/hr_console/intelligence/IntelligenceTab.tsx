// The Workforce Intelligence tab: the developer list on the left; on the right the selected
// employee's figures, the applications used on the chosen day and the worked-versus-missing trend.
import './intelligence.css';
import { formatHoursMinutes } from '../../shared/hr-text';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import { EmptyState } from '../kit/Feedback';
import type { HrConsoleContext } from '../kit/console-context';
import { AppActivityPanel } from './AppActivityPanel';
import { AttendanceTrendChart } from './AttendanceTrendChart';
import { DeveloperList } from './DeveloperList';
import type { IntelligenceState } from './use-intelligence-tab';

export interface IntelligenceTabProps {
  ctx: HrConsoleContext;
  tab: IntelligenceState;
  // Opens the employee creation dialog.
  onAddEmployee: () => void;
}

export function IntelligenceTab({ ctx, tab: intelligence, onAddEmployee }: IntelligenceTabProps) {
  const { employees } = ctx.lists;
  const { isDarkMode } = ctx;
  if (employees.length === 0) {
    return (
      <EmptyState
        icon="📊"
        title="No Employee Data"
        message="Add employees to view workforce intelligence and analytics."
        action={{ label: 'Add Employee', onClick: onAddEmployee }}
      />
    );
  }
  const employee = intelligence.selected;
  if (!employee) return null;
  return (
    <div className="hr-tab hr-intelligence">
      <DeveloperList
        employees={employees}
        selectedId={employee.id}
        search={intelligence.search}
        onSearch={intelligence.setSearch}
        onSelect={intelligence.selectEmployee}
      />
      <div className="hr-intelligence-main">
        <section className="hr-card hr-intelligence-person" aria-label="Selected developer">
          <div className="hr-intelligence-person-head">
            <EmployeeAvatar employee={employee} size={64} textSize="medium" />
            <div>
              <h3>{employee.name}</h3>
              <p className="hr-muted">{`${employee.role ?? ''} · ${employee.email}`}</p>
              <p className="hr-muted">{`Most used: ${employee.mostUsedApp ?? ''}`}</p>
            </div>
          </div>
          <dl className="hr-intelligence-figures">
            <Figure label="Productivity" value={`${Number(employee.productivityScore) || 0}%`} tone="accent" />
            <Figure label="Focus Score" value={`${Number(employee.focusScore) || 0}%`} tone="purple" />
            <Figure label="Idle Today" value={formatHoursMinutes(employee.idleDurationToday)} tone="amber" />
            <Figure label="Missing Today" value={formatHoursMinutes(employee.missingToday)} tone="rose" />
          </dl>
        </section>
        <AppActivityPanel intelligence={intelligence} isDarkMode={isDarkMode} />
        <AttendanceTrendChart intelligence={intelligence} isDarkMode={isDarkMode} />
      </div>
    </div>
  );
}

function Figure({ label, value, tone }: { label: string; value: string; tone: string }) {
  return (
    <div className="hr-intelligence-figure">
      <dt className="hr-label">{label}</dt>
      <dd className={`hr-tone-${tone} hr-strong`}>{value}</dd>
    </div>
  );
}
