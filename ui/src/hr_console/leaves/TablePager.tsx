// The page buttons under a leave table, shown only when it has more than one page.
import { Pagination } from '../kit/Pagination';
import type { PagedSearch } from './use-leaves-tab';

export function TablePager({ page, total, paging }: { page: number; total: number; paging: PagedSearch }) {
  if (total <= 1) return null;
  return (
    <Pagination
      page={page}
      total={total}
      onFirst={() => paging.setPage(1)}
      onPrev={() => paging.setPage(page - 1)}
      onNext={() => paging.setPage(page + 1)}
      onLast={() => paging.setPage(total)}
    />
  );
}
