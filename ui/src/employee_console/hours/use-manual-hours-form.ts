// The Log Manual Hours form's state across openings and its submission.
import { detailText } from '../../shared/backend';
import { addDaysToDateKey, toDateKey } from '../../shared/time';
import { consoleApi } from '../kit/console-api';
import { isRecord } from '../kit/console-deps';
import { useRequestForm } from '../kit/use-request-form';
import { type ManualHoursForm, checkManualHoursForm } from './manual-hours-rules';
import type { ManualHoursEntry } from './use-manual-hours';

export const yesterdayDateKey = () => addDaysToDateKey(toDateKey(new Date()), -1);

const freshForm = (): ManualHoursForm => ({
  date: yesterdayDateKey(),
  startTime: '09:00',
  endTime: '17:00',
  reason: '',
});

// The reply as JSON, a text that is not JSON as its detail.
async function replyOf(response: Response): Promise<unknown> {
  const text = await response.text();
  if (!text) return {};
  try {
    return JSON.parse(text);
  } catch {
    return { detail: text };
  }
}

export function useManualHoursForm(token: string, onSubmitted: (entry: ManualHoursEntry) => void) {
  const state = useRequestForm({
    initial: freshForm,
    check: (form: ManualHoursForm) => checkManualHoursForm(form, toDateKey(new Date())),
    send: async (body) => {
      const response = await consoleApi.submitManualHours(token, { ...body });
      const reply = await replyOf(response);
      if (!response.ok) {
        return (isRecord(reply) && detailText(reply.detail)) || 'Failed to submit manual hours request.';
      }
      onSubmitted(reply as ManualHoursEntry);
      return null;
    },
    unsentText: 'Could not submit request.',
  });
  return { ...state, openForm: (date?: string) => state.openForm(date ? { date } : undefined) };
}

export type ManualHoursFormState = ReturnType<typeof useManualHoursForm>;
