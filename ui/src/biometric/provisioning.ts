// Provisioning: the employees the backend says are new are created on the terminal server, one
// at a time, each followed by its completion report. It never fails the synchronisation.
import { readJson } from '../shared/backend';
import { biometricPaths, listOf, objectOf, requireOk } from './biometric-api';
import type { ConnectorIo } from './connector-io';
import { ActionFailure, failureText } from './failure';
import { defaultRequestLimitMs, readZkPages, terminalErrorText, terminalFetch, terminalPaths } from './terminal-client';
import type { ConnectorConfig } from './types';

export interface ProvisioningTask {
  id: string | number;
  emp_code: string;
  full_name?: string | null;
}

const stage = 'Fingerprint provisioning';

const idText = (value: unknown) => (value === null || value === undefined ? '' : String(value));

// An id that is all digits goes to the terminal server as a number, as its own ids are.
export function terminalId(id: string): string | number {
  return /^\d+$/.test(id) && Number.isSafeInteger(Number(id)) ? Number(id) : id;
}

export function firstDepartmentId(rows: Record<string, unknown>[]): string {
  return rows.length ? idText(rows[0].id) : '';
}

// The first area not named "not authorized" (the terminal server's holding area), else the
// first area.
export function firstAreaId(rows: Record<string, unknown>[]): string {
  const name = (row: Record<string, unknown>) =>
    String((row.area_name || row.name || '') as string).trim().toLowerCase();
  const usable = rows.find((row) => name(row) !== 'not authorized');
  return idText((usable ?? rows[0])?.id);
}

export function newEmployeeBody(task: ProvisioningTask, department: string, area: string, today: string) {
  const name = String(task.full_name ?? '').trim();
  return {
    emp_code: task.emp_code,
    first_name: name || 'Employee',
    last_name: '-',
    department: terminalId(department),
    area: [terminalId(area)],
    hire_date: today,
  };
}

export async function provisionPendingEmployees(io: ConnectorIo, config: ConnectorConfig): Promise<void> {
  let tasks: ProvisioningTask[];
  let department: string;
  let area: string;
  try {
    const reply = requireOk(await io.call('GET', biometricPaths.pending, { limitMs: defaultRequestLimitMs }));
    const body = objectOf(reply.body);
    tasks = listOf<ProvisioningTask>(body.tasks);
    if (tasks.length === 0) return;
    department = idText(body.default_department_id);
    if (!department) department = firstDepartmentId(await readZkPages(io.terminal, config, terminalPaths.departments));
    area = idText(body.default_area_id);
    if (!area) area = firstAreaId(await readZkPages(io.terminal, config, terminalPaths.areas));
    if (!department || !area) {
      io.log(
        stage,
        'error',
        `${tasks.length} new employee(s) are waiting to be added to the fingerprint device, but no department or area is configured. Pick one in Connection & Sync settings.`,
      );
      return;
    }
  } catch (error) {
    io.log(stage, 'error', failureText(error, 'Failed to check for new employees to provision.'));
    return;
  }

  io.log(stage, 'info', `Adding ${tasks.length} new employee(s) to the fingerprint device.`);
  let added = 0;
  let failed = 0;
  for (const task of tasks) {
    const who = [String(task.full_name ?? '').trim(), `(${task.emp_code})`].filter(Boolean).join(' ');
    let created = false;
    try {
      const response = await terminalFetch(io.terminal, config, terminalPaths.employees, {
        method: 'POST',
        json: newEmployeeBody(task, department, area, io.today()),
      });
      if (!response.ok) {
        const body = await readJson(response);
        throw new ActionFailure(
          terminalErrorText(body, `Fingerprint device rejected the new employee (HTTP ${response.status}).`),
        );
      }
      created = true;
      await io.call('POST', biometricPaths.complete(task.id), { json: { success: true }, limitMs: defaultRequestLimitMs });
      added += 1;
    } catch (error) {
      if (created) {
        // The employee exists on the device now; calling it a failure would make every later
        // attempt fail on the taken code. The backend offers the task again and HR sees why.
        added += 1;
        io.log(
          stage,
          'error',
          `${who}: added to the fingerprint device, but the backend did not record it: ${failureText(error, 'the backend could not be reached.')}`,
        );
        continue;
      }
      const text = failureText(error, 'Failed to add employee to the fingerprint device.');
      try {
        await io.call('POST', biometricPaths.complete(task.id), {
          json: { success: false, error_message: text },
          limitMs: defaultRequestLimitMs,
        });
      } catch {
        // The backend decides from its own records whether to offer the task again.
      }
      io.log(stage, 'error', `${who}: ${text}`);
      failed += 1;
    }
  }
  if (added > 0) {
    io.log(
      stage,
      'success',
      `${added} employee(s) added to the fingerprint device. Ask them to scan a fingerprint on the device to finish enrollment.`,
    );
  }
  if (failed > 0) {
    io.notify({
      type: 'error',
      text: `${failed} employee(s) could not be added to the fingerprint device. See Diagnostics for details.`,
    });
  }
}
