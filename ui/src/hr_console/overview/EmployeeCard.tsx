// One card of the overview grid: the employee's productivity and worked time of the period.
import { formatHoursMinutes, shortDisplayName } from '../../shared/hr-text';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import type { EmployeeRecord } from '../kit/types';
import { workedForPeriod, type OverviewPeriod } from './overview-grid';

export function EmployeeCard({ employee, period, onOpen }: { employee: EmployeeRecord; period: OverviewPeriod; onOpen: () => void }) {
  const score = Number(employee.productivityScore) || 0;
  const name = shortDisplayName(employee.name);
  return (
    <button type="button" className="hr-card hr-employee-card" onClick={onOpen}>
      <div className="hr-employee-card-head">
        <EmployeeAvatar employee={employee} size={44} />
        <div>
          <p className="hr-strong">{name}</p>
          <p className="hr-muted">{employee.role}</p>
        </div>
      </div>
      <div className="hr-employee-card-score">
        <span className="hr-label">{period === 'day' ? 'Productivity' : 'Avg Productivity'}</span>
        <span className="hr-tone-accent hr-strong">{`${score}%`}</span>
      </div>
      <div className="hr-bar" aria-hidden="true">
        <span style={{ width: `${Math.max(0, Math.min(100, score))}%` }} />
      </div>
      <div className="hr-employee-card-worked">
        <span className="hr-label">{`Worked (${period})`}</span>
        <span className="hr-mono">{formatHoursMinutes(workedForPeriod(employee, period))}</span>
      </div>
      <div className="hr-employee-card-foot">
        <span>{period === 'day' ? employee.status : 'Period Overview'}</span>
        <span className="hr-muted">{employee.mostUsedApp}</span>
      </div>
    </button>
  );
}
