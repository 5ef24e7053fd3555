// GET /tracking/hr/screenshots: the library with the error of its last load. It never rejects:
// a failure empties the library and becomes the error the tab shows with its "Retry".
import { apiErrorText } from '../../shared/hr-text';
import { apiPath, failureMessage, hrRequest } from '../kit/hr-api';
import type { ScreenshotLibrary } from '../kit/records';
import { readScreenshotLibrary } from './screenshot-library';

export const screenshotLibraryPath = apiPath('tracking', 'hr', 'screenshots');

export async function loadScreenshotLibrary(token: string): Promise<ScreenshotLibrary> {
  try {
    const reply = await hrRequest(token, screenshotLibraryPath);
    if (!reply.ok) throw new Error(apiErrorText(reply.body, 'Failed to load screenshots'));
    return { groups: readScreenshotLibrary(reply.body), error: null };
  } catch (failure) {
    console.error('Failed to load screenshot library:', failure);
    return { groups: [], error: failureMessage(failure, 'Failed to load screenshots.') };
  }
}
