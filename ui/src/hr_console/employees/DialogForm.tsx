// The two-column form of a directory dialog, its notice above the fields.
import type { ReactNode } from 'react';
import { NoticeBanner } from '../kit/Feedback';
import type { StatusNotice } from '../kit/types';

export function DialogForm({ id, notice, onSubmit, children }: { id: string; notice: StatusNotice | null; onSubmit: () => Promise<void>; children: ReactNode }) {
  return (
    <form
      id={id}
      className="hr-form-grid"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        void onSubmit();
      }}
    >
      <div className="hr-span-2">
        <NoticeBanner status={notice} />
      </div>
      {children}
    </form>
  );
}
