// Page buttons of the console's paged lists.

export interface PaginationProps {
  page: number;
  total: number;
  onPrev: () => void;
  onNext: () => void;
  onFirst: () => void;
  onLast: () => void;
}

export function Pagination({ page, total, onPrev, onNext, onFirst, onLast }: PaginationProps) {
  const first = page <= 1;
  const last = page >= total;
  return (
    <nav className="hr-pager" aria-label="Pages">
      <button type="button" onClick={onFirst} disabled={first}>
        First
      </button>
      <button type="button" onClick={onPrev} disabled={first}>
        Prev
      </button>
      <span>{`Page ${page} of ${total}`}</span>
      <button type="button" onClick={onNext} disabled={last}>
        Next
      </button>
      <button type="button" onClick={onLast} disabled={last}>
        Last
      </button>
    </nav>
  );
}
