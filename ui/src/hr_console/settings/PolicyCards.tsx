// The three policy cards: working hours, leave quotas with their fixed rules, and the salary
// deduction rule with the currency. Each save button sends the whole policy.
import { fieldNumber, type PolicyNumberKey } from './settings-rules';
import type { SettingsTabState } from './use-settings-tab';

type Field = [PolicyNumberKey, string, string?, number?];

const workingHours: Field[] = [
  ['requiredDailyHours', 'Required Daily Hours'],
  ['workingDaysPerWeek', 'Working Days Per Week'],
  ['gracePeriodMinutes', 'Grace Period (minutes)'],
  ['lateToleranceMinutes', 'Late Tolerance (minutes)'],
];
const leaveQuotas: Field[] = [
  ['annualLeaveTotal', 'Annual / Year', 'days'],
  ['casualLeaveTotal', 'Casual / Year', 'days'],
  ['medicalLeaveTotal', 'Medical / Year', 'days'],
  ['shortLeaveTotal', 'Short Leave / Month', 'requests'],
  ['shortLeaveHours', 'Short Leave Duration', 'hours'],
];
const fixedRules = [
  'Annual leave starts after completing 1 year.',
  'First eligible year uses joining-quarter entitlement.',
  'Previous year annual balance carries forward for one year only.',
  'Annual leave supports one day or date range requests.',
  'Medical leave supports half day or full day. Two half days count as one day.',
  'Short leave duration is fixed for employees and cannot be edited in requests.',
  'Past dates are blocked for leave requests.',
  'Pending and approved requests reduce available balance; rejected requests do not.',
];
const firstYear = ['Jan-Mar: 7 days', 'Apr-Jun: 5 days', 'Jul-Sep: 3 days', 'Oct-Dec: 2 days'];

function NumberFields({ fields, tab }: { fields: Field[]; tab: SettingsTabState }) {
  return (
    <div className="hr-settings-fields">
      {fields.map(([key, label, unit, step]) => (
        <label key={key} className="hr-field">
          <span className="hr-label">{label}</span>
          <span className="hr-settings-input">
            <input type="number" step={step ?? 'any'} value={String(tab.policy[key])} onChange={(event) => tab.editPolicy(key, fieldNumber(event.target.value))} />
            {unit && <span className="hr-muted hr-small">{unit}</span>}
          </span>
        </label>
      ))}
    </div>
  );
}

function SaveButton({ label, tab }: { label: string; tab: SettingsTabState }) {
  return (
    <button type="button" className="hr-primary" disabled={!tab.policyLoaded} title={tab.policyLoaded ? undefined : 'The settings have not loaded yet'} onClick={() => void tab.savePolicy()}>
      {label}
    </button>
  );
}

export function PolicyCards({ tab }: { tab: SettingsTabState }) {
  return (
    <>
      <section className="hr-card hr-settings-card" aria-label="Working Hours Policy">
        <h3>Working Hours Policy</h3>
        <NumberFields fields={workingHours} tab={tab} />
        <SaveButton label="Save Working Hours" tab={tab} />
      </section>
      <section className="hr-card hr-settings-card" aria-label="Leave Policy Configuration">
        <div className="hr-card-head">
          <div className="hr-badge" aria-hidden="true">
            📋
          </div>
          <div>
            <h3>Leave Policy Configuration</h3>
            <p className="hr-muted">HR can update quotas. Eligibility and validation rules are enforced by policy.</p>
          </div>
        </div>
        <NumberFields fields={leaveQuotas} tab={tab} />
        <div className="hr-settings-rules">
          <div>
            <h4>Fixed Validation Rules</h4>
            <ul>
              {fixedRules.map((rule) => (
                <li key={rule}>• {rule}</li>
              ))}
            </ul>
          </div>
          <div>
            <h4>First Eligible Annual Leave</h4>
            <ul>
              {firstYear.map((line) => (
                <li key={line}>{line}</li>
              ))}
            </ul>
          </div>
        </div>
        <SaveButton label="Save Leave Policy" tab={tab} />
      </section>
      <section className="hr-card hr-settings-card" aria-label="Salary Deduction Rules">
        <h3>Salary Deduction Rules</h3>
        <div className="hr-settings-fields">
          <label className="hr-field">
            <span className="hr-label">Deduction Rate (× hourly rate per missing hour)</span>
            <input type="number" step={0.1} value={String(tab.policy.deductionPerMissingHour)} onChange={(event) => tab.editPolicy('deductionPerMissingHour', fieldNumber(event.target.value))} />
          </label>
          <label className="hr-field">
            <span className="hr-label">Payroll Currency</span>
            <select value={tab.policy.payrollCurrency} onChange={(event) => tab.editPolicy('payrollCurrency', event.target.value)}>
              <option value="LKR">LKR — Sri Lankan Rupee</option>
              <option value="USD">USD — US Dollar</option>
            </select>
          </label>
        </div>
        <SaveButton label="Save Salary Rules" tab={tab} />
      </section>
    </>
  );
}
