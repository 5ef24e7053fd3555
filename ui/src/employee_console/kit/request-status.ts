// The status tag colour and the submitted-on date of a leave or manual-hours request.
export const statusTag = (status: string | null | undefined) =>
  status === 'Approved' ? 'ec-tag-green' : status === 'Rejected' ? 'ec-tag-rose' : 'ec-tag-amber';

export function createdOn(value: string | null | undefined): string {
  const date = new Date(value ?? '');
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleDateString();
}
